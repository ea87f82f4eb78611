/*
 * Hands the boot over to the intro scene once the view starts.
 */
#include "game/core/InitView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace lw {

LW_REGISTER_COMPONENT(InitView);

void InitView::Reflect(Reflector& r) {
    r.Field("cameraObject", cameraObject);
}

void InitView::Start() {
    LoadNextScene();
}

void InitView::LoadNextScene() {
    // The reference may be empty; then there is no camera to remove.
    if (Object* camera = cameraObject.Get()) Engine::Get().Destroy(*camera);
    // Additive keeps the boot scene, and the objects in it, loaded beside the intro.
    Engine::Get().Scenes().LoadSceneAsync(SceneNames::QuillIntro, LoadSceneMode::Additive);
}

} // namespace lw
