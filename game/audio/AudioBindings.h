#pragma once
// Sets up the process-wide audio services and binds them in the application's injector, each under its own
// type and under the interface the application core calls: the audio service, the audio library service,
// background music and the managed audio sources, in that order.

namespace lw {

class Injector;

void BindAudioServices(Injector& injector);

} // namespace lw
