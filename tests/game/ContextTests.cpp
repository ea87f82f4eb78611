// The bus, the injector, the registry, the binding order and mediator lifetimes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/Command.h"
#include "game/core/GameContext.h"
#include "game/core/Mediator.h"
#include "game/core/Singleton.h"
#include "game/core/View.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Checks a GameContext from the outside: events go in through Dispatch, and what ran is read back
// from trace, the log or the probe classes' counters. The small commands each append a word to
// trace, so comparing the vector checks order and number of runs at once. ProbeView and
// ProbeMediator form a loop through the bus: the view's event makes the mediator dispatch, and its
// own context listener then records the result. Some tests build a bare GameContext and bind only
// what they need, while others call StartContext for the one with the game's own bindings. As
// trace is shared by the whole file, the fixture empties it before each test.
std::vector<std::string> trace;

struct RecordCommand final : Command {
    void Execute() override { trace.push_back("command"); }
};
struct SecondCommand final : Command {
    void Execute() override { trace.push_back("second"); }
};
// Dispatches another event from inside a command: that event must be handled completely before this returns.
struct NestingCommand final : Command {
    void Execute() override {
        trace.push_back("outer-begin");
        // Dispatch works synchronously, so whatever LEVEL_STARTED triggers is recorded between the
        // two outer entries.
        Dispatch(EventId::LEVEL_STARTED);
        trace.push_back("outer-end");
    }
};
struct PayloadCommand final : Command {
    // The payload is dereferenced unchecked, so the event bound to this command has to carry a
    // std::string.
    void Execute() override { trace.push_back(*evt->Data<std::string>()); }
};

struct Counter {
    int value = 0;
};

class ProbeView final : public View {
    LW_COMPONENT(ProbeView)
public:
    Event<> poked;
};

class ProbeMediator final : public Mediator {
public:
    // Sets up both ends of the loop: raising poked dispatches LEVEL_END_REACHED, and the context
    // listener answers by recording "mediator". The handle is kept because OnRemove needs it to
    // unsubscribe.
    void OnRegister() override {
        ++registered;
        _poke = ViewAs<ProbeView>().poked.Subscribe([this] { Dispatch(EventId::LEVEL_END_REACHED); });
        AddContextListener(EventId::LEVEL_END_REACHED, [] { trace.push_back("mediator"); });
    }
    // Only the view subscription is undone by hand. The context listener is not mentioned here,
    // yet the lifetime test expects none left after removal, so code added with AddContextListener
    // needs no matching call.
    void OnRemove() override {
        ++removed;
        ViewAs<ProbeView>().poked.Unsubscribe(_poke);
    }
    // The counters are static because the mediator itself is gone by the time removed is checked.
    // They outlive a test, so the test that reads them sets them to zero first.
    static inline int registered = 0;
    static inline int removed = 0;

private:
    EventHandle _poke = 0;
};

class ContextTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        trace.clear();
    }
};

TEST_F(ContextTest, BusRunsCommandsBeforeListenersAndNestsDispatches) {
    GameContext ctx(nullptr, false);
    ctx.commandBinder.Bind<RecordCommand>(KeyOf(EventId::LEVEL_STARTED));
    ctx.commandBinder.Bind<SecondCommand>(KeyOf(EventId::LEVEL_STARTED));
    ctx.AddListener(EventId::LEVEL_STARTED, [](const GameEvent&) { trace.push_back("listener"); });
    ctx.commandBinder.Bind<NestingCommand>(KeyOf(EventId::LEVEL_FINISHED));
    ctx.AddListener(EventId::LEVEL_FINISHED, [](const GameEvent&) { trace.push_back("outer-listener"); });

    // LEVEL_FINISHED runs NestingCommand first, which dispatches LEVEL_STARTED: its two commands
    // run in binding order, then its listener. Only then does the outer command end and the outer
    // listener get its turn.
    ctx.Dispatch(EventId::LEVEL_FINISHED);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "command", "second", "listener", "outer-end",
                                               "outer-listener"}));
}

TEST_F(ContextTest, PayloadReachesCommandAndUnboundEventsAreHarmless) {
    GameContext ctx(nullptr, false);
    ctx.commandBinder.Bind<PayloadCommand>(KeyOf(EventId::CHANGE_LANGUAGE));
    // The explicit std::string matters: PayloadCommand asks for exactly that type, not for a
    // character pointer.
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("nl"));
    EXPECT_EQ(trace, std::vector<std::string>{"nl"});
    ctx.Dispatch(EventId::LANGUAGE_CHANGED);
    // Neither this event nor the one before has a command or listener here, so trace keeps its
    // single entry, with or without a payload.
    ctx.Dispatch(EventId::UI_SCREENS_SHOW, 42);
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
}

TEST_F(ContextTest, OneShotBindingRunsOnceAndStartCommandOnlyOnce) {
    GameContext ctx(nullptr, false);
    // The last argument makes the binding one-shot: two START events follow, but only one
    // "command" is recorded.
    ctx.commandBinder.Bind<RecordCommand>(KeyOf(ContextEvent::START), true);
    ctx.Dispatch(ContextEvent::START);
    ctx.Dispatch(ContextEvent::START);
    EXPECT_EQ(trace, std::vector<std::string>{"command"});

    GameContext& app = StartContext();
    EXPECT_EQ(log->Count("[StartCommand::Execute] Starting ..."), 1u);
    app.Dispatch(ContextEvent::START);
    EXPECT_EQ(log->Count("[StartCommand::Execute] Starting ..."), 1u);
    // INIT's binding is used up by the start as well, so dispatching it again must not bind the
    // services a second time; the count of the log message stays at one.
    EXPECT_FALSE(app.commandBinder.IsBound(KeyOf(GameContextEvent::INIT)));
    app.Dispatch(GameContextEvent::INIT);
    EXPECT_EQ(log->Count("[BindServices::Execute] Binding services"), 1u);
}

TEST_F(ContextTest, BindingCommandsRunInOrder) {
    StartContext();
    const int services = LineOf("[BindServices::Execute] Binding services");
    const int models = LineOf("[BindModels::Execute] Binding models");
    const int mediators = LineOf("[BindMediators::Execute] Binding mediators");
    const int commands = LineOf("[BindCommands::Execute] Binding commands");
    const int start = LineOf("[StartCommand::Execute] Starting ...");
    // With the first position known to be zero or more and each later one required to be greater,
    // a negative position for any of the messages fails the test too.
    ASSERT_GE(services, 0);
    EXPECT_LT(services, models);
    EXPECT_LT(models, mediators);
    EXPECT_LT(mediators, commands);
    EXPECT_LT(commands, start);
}

TEST_F(ContextTest, InjectorSharesOneInstancePerBinding) {
    Injector in;
    EXPECT_EQ(in.TryGet<Counter>(), nullptr);
    in.BindSingleton<Counter>();
    // Get returns a reference, so the 3 written here is seen by the next Get only if both reach
    // the same instance.
    in.Get<Counter>().value = 3;
    EXPECT_EQ(in.Get<Counter>().value, 3);
    auto shared = std::make_shared<Counter>();
    // Binding a value for a type that already has a singleton replaces it: Get now yields the very
    // object that shared points to.
    in.BindValue<Counter>(shared);
    EXPECT_EQ(&in.Get<Counter>(), shared.get());
}

TEST_F(ContextTest, RegistryCreatesOnFirstRequestAndKeepsTheInstance) {
    // Counter belongs to this file's unnamed namespace and no other test here asks the registry
    // for it, so it is not expected to exist before the first Get.
    EXPECT_FALSE(Singleton::Has<Counter>());
    Counter& a = Singleton::Get<Counter>();
    EXPECT_TRUE(Singleton::Has<Counter>());
    EXPECT_EQ(&a, &Singleton::Get<Counter>());
    // The user state handed out by the injector is the registry's.
    GameContext& ctx = StartContext();
    EXPECT_EQ(&ctx.injector.Get<UserState>(), &Singleton::Get<UserState>());
}

TEST_F(ContextTest, ModelsAndPopupStatusAreWired) {
    GameContext& ctx = StartContext();
    int changed = 0;
    ctx.AddListener(EventId::UI_POPUP_STATUS_CHANGED, [&](const GameEvent&) { ++changed; });
    ctx.injector.Get<UIState>().AddActivePopup();
    EXPECT_EQ(changed, 1);
}

TEST_F(ContextTest, MediatorLivesExactlyAsLongAsItsView) {
    ProbeMediator::registered = ProbeMediator::removed = 0;
    GameContext& ctx = StartContext();
    // The binding has to come before AddComponent: the mediator is made while the view is being
    // added, and registered is already 1 on the line after it.
    ctx.mediationBinder.Bind<ProbeView, ProbeMediator>();
    Scene& s = NewScene("Content");
    Object& o = engine->CreateObject("Probe", nullptr, &s);
    auto& view = o.AddComponent<ProbeView>();
    EXPECT_EQ(ProbeMediator::registered, 1);
    EXPECT_NE(ctx.MediatorOf(view), nullptr);
    view.poked.Raise();
    EXPECT_EQ(trace, std::vector<std::string>{"mediator"});

    engine->Destroy(o);
    // The removal is checked after one more frame, which gives the engine the chance to finish the
    // destruction.
    Frames(1);
    EXPECT_EQ(ProbeMediator::removed, 1);
    EXPECT_EQ(ctx.dispatcher.ListenerCount(KeyOf(EventId::LEVEL_END_REACHED)), 0u);
    // Dispatching once more shows that no listener of the removed mediator still runs: trace stays
    // at the one entry from the poke.
    ctx.Dispatch(EventId::LEVEL_END_REACHED);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(ContextTest, ViewWithoutContextHasNoMediator) {
    Scene& s = NewScene("Solo");
    Object& o = engine->CreateObject("Probe", nullptr, &s);
    EXPECT_FALSE(o.AddComponent<ProbeView>().IsMediated());
}

TEST_F(ContextTest, ExecuteDelayedRunsAtOnceWithoutDelayAndOnScaledTimeWithOne) {
    Scene& s = NewScene();
    Object& o = engine->CreateObject("Owner", nullptr, &s);
    auto& owner = o.AddComponent<ProbeView>();
    int calls = 0;
    // Zero and negative delays both call the function before ExecuteDelayed returns, so calls is 2
    // without a single frame.
    ExecuteDelayed(owner, 0, [&] { ++calls; });
    ExecuteDelayed(owner, -1, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    ExecuteDelayed(owner, 0.1f, [&] { ++calls; });
    // At scale 0 the delay does not advance, however many frames pass. Back at scale 1, ten frames
    // are enough to cover the 0.1 s.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(calls, 2);
    Time::SetTimeScale(1);
    Frames(10);
    EXPECT_EQ(calls, 3);
}

} // namespace

} // namespace lw
