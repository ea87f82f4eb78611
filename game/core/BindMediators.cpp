/*
 * Fills the table that tells the context which mediator type to create for a view. The table is
 * keyed by the view's exact dynamic type and holds factories, so nothing is built here. Later,
 * RegisterView asks the table for a mediator, sets its context, injector and view, and then calls
 * OnRegister. A view type without an entry gets no mediator and is left alone.
 */
#include "game/core/BindMediators.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/InitMediator.h"
#include "game/core/InitView.h"
#include "game/gameplay/LevelDarkOverlayMediator.h"
#include "game/gameplay/LevelDarkOverlayView.h"
#include "game/gameplay/LevelDebugMediator.h"
#include "game/gameplay/LevelDebugView.h"
#include "game/gameplay/LevelEndMediator.h"
#include "game/gameplay/LevelEndView.h"
#include "game/gameplay/LevelMediator.h"
#include "game/gameplay/LevelProgressMediator.h"
#include "game/gameplay/LevelProgressView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/RespawnSpotMediator.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/gameplay/SwarmMediator.h"
#include "game/gameplay/SwarmView.h"
#include "game/ui/AchievementsMediator.h"
#include "game/ui/AchievementsView.h"
#include "game/ui/BannerMediator.h"
#include "game/ui/BannerView.h"
#include "game/ui/CreditsMediator.h"
#include "game/ui/CreditsView.h"
#include "game/ui/CutsceneMediator.h"
#include "game/ui/CutsceneView.h"
#include "game/ui/DebugMediator.h"
#include "game/ui/DebugView.h"
#include "game/ui/DifficultyMediator.h"
#include "game/ui/DifficultyView.h"
#include "game/ui/HomeMediator.h"
#include "game/ui/HomeView.h"
#include "game/ui/LanguageMediator.h"
#include "game/ui/LanguageView.h"
#include "game/ui/LevelButtonMediator.h"
#include "game/ui/LevelButtonView.h"
#include "game/ui/MenuButtonMediator.h"
#include "game/ui/MenuButtonView.h"
#include "game/ui/MenuMediator.h"
#include "game/ui/MenuView.h"
#include "game/ui/OutroMediator.h"
#include "game/ui/OutroView.h"
#include "game/ui/PauseButtonMediator.h"
#include "game/ui/PauseButtonView.h"
#include "game/ui/PauseMenuMediator.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/PopupsMediator.h"
#include "game/ui/PopupsView.h"
#include "game/ui/QuillIntroMediator.h"
#include "game/ui/QuillIntroView.h"
#include "game/ui/RateUsMediator.h"
#include "game/ui/RateUsView.h"
#include "game/ui/SettingsMediator.h"
#include "game/ui/SettingsView.h"
#include "game/ui/SlideInsMediator.h"
#include "game/ui/SlideInsView.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "game/ui/WorldmapButtonMediator.h"
#include "game/ui/WorldmapButtonView.h"
#include "game/ui/WorldmapMediator.h"
#include "game/ui/WorldmapView.h"

namespace lw {

// Each screen's pair joins this table in the place the list below gives it: InitView, QuillIntroView,
// SettingsView, LanguageView, DifficultyView, UITransitionView, HomeView, MenuButtonView, MenuView,
// PauseButtonView, PauseMenuView, LevelView, LevelButtonView, LevelEndView, LevelProgressView, CutsceneView,
// OutroView, CreditsView, BannerView, WorldmapView, WorldmapButtonView, PopupsView, SlideInsView, SwarmView,
// RespawnSpotView, LevelDarkOverlayView, LevelDebugView, DebugView, and RateUsView last, so the prompt every
// fifth start has a mediator that shows it.
void BindMediators::Execute() {
    // This runs after the services and models are bound, but it needs none of them, since only
    // factories are stored. It does have to run before the first view registers: RegisterView
    // returns early for a type that is not bound yet, and nothing here goes back to views that
    // came earlier.
    Log::Info("[BindMediators::Execute] Binding mediators");
    MediationBinder& b = context->mediationBinder;
    // Bind needs a mediator type that can be built without arguments. Its context, injector and
    // view are still unset in its constructor, so work that uses them belongs in OnRegister.
    b.Bind<InitView, InitMediator>();
    b.Bind<QuillIntroView, QuillIntroMediator>();
    b.Bind<SettingsView, SettingsMediator>();
    // The achievements pair stands between settings and language. Lookup goes by type, so the
    // position of a line does not change which mediator a view gets.
    b.Bind<AchievementsView, AchievementsMediator>();
    b.Bind<LanguageView, LanguageMediator>();
    b.Bind<DifficultyView, DifficultyMediator>();
    b.Bind<UITransitionView, UITransitionMediator>();
    b.Bind<HomeView, HomeMediator>();
    b.Bind<MenuButtonView, MenuButtonMediator>();
    b.Bind<MenuView, MenuMediator>();
    b.Bind<PauseButtonView, PauseButtonMediator>();
    b.Bind<PauseMenuView, PauseMenuMediator>();
    // A class derived from LevelView would not match this entry, as the key is the exact type; it
    // would need a line of its own.
    b.Bind<LevelView, LevelMediator>();
    // One entry serves any number of views of its type: each registered view gets its own mediator
    // instance.
    b.Bind<LevelButtonView, LevelButtonMediator>();
    b.Bind<LevelEndView, LevelEndMediator>();
    b.Bind<LevelProgressView, LevelProgressMediator>();
    b.Bind<CutsceneView, CutsceneMediator>();
    b.Bind<OutroView, OutroMediator>();
    b.Bind<CreditsView, CreditsMediator>();
    b.Bind<BannerView, BannerMediator>();
    b.Bind<WorldmapView, WorldmapMediator>();
    b.Bind<WorldmapButtonView, WorldmapButtonMediator>();
    b.Bind<PopupsView, PopupsMediator>();
    b.Bind<SlideInsView, SlideInsMediator>();
    b.Bind<SwarmView, SwarmMediator>();
    b.Bind<RespawnSpotView, RespawnSpotMediator>();
    b.Bind<LevelDarkOverlayView, LevelDarkOverlayMediator>();
    b.Bind<LevelDebugView, LevelDebugMediator>();
    // Binding the same view type again would replace its mediator rather than add a second one.
    b.Bind<DebugView, DebugMediator>();
    // Bound last, so the rating prompt of every fifth start has a mediator that shows it.
    b.Bind<RateUsView, RateUsMediator>();
}

} // namespace lw
