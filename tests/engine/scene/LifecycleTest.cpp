/*
 * Runs a real engine frame by frame and pins down when component hooks fire relative to each
 * other, to the phase hooks and to activation, destruction and scene changes. Test components
 * append "name:Hook" strings to a vector owned by the test, and phase hooks, routines and the test
 * bodies can write markers into that same vector. Tests that check order compare the vector with a
 * complete expected list, so an extra, missing or moved entry fails. The remaining checks look at
 * handles and root counts around the end-of-frame destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/routine/Routine.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Component;
using engine::Node;

// Records every hook it receives as "name:Hook".
class Probe : public Component {
 public:
  Probe(std::vector<std::string>* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  // The callbacks run after the hook has logged itself, so whatever they trigger appears behind
  // that entry: a callback in b's Update that enables a gives "b:Update", "a:OnEnable". An unset
  // callback is skipped.
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onAwake;

 protected:
  void Awake() override {
    Log("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { trace_->push_back(name_ + ":" + hook); }
  // Borrowed from the test, so it has to stay valid until this component's last hook has run.
  std::vector<std::string>* trace_;
  std::string name_;
};

// Engine with a physics step equal to the frame, so every frame has exactly one FixedUpdate.
engine::EngineConfig OneStepPerFrame() {
  engine::EngineConfig config;
  // Change these two values only together: the expected lists count on a single FixedUpdate per
  // frame.
  config.fixedDelta = 0.02f;
  config.physicsStep = 0.02f;
  return config;
}

TEST(Lifecycle, FrameOrderMatchesGoldenTrace) {
  std::vector<std::string> trace;  // outlives the engine, whose teardown still reports hooks
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  // Phase hooks write to the same vector as the component, which fixes their position between its
  // hooks and not just their order among themselves.
  eng.AddHook(engine::FramePhase::Input, [&] { trace.push_back("hook:Input"); });
  eng.AddHook(engine::FramePhase::FixedStep, [&] { trace.push_back("hook:FixedStep"); });
  eng.AddHook(engine::FramePhase::Tweens, [&] { trace.push_back("hook:Tweens"); });
  eng.AddHook(engine::FramePhase::AfterLate, [&] { trace.push_back("hook:AfterLate"); });
  eng.AddHook(engine::FramePhase::Render, [&] { trace.push_back("hook:Render"); });
  eng.AddHook(engine::FramePhase::EndOfFrame, [&] { trace.push_back("hook:EndOfFrame"); });

  Node* node = scene.CreateNode("A");
  node->AddComponent<Probe>(&trace, "a");
  // Two frames are needed: the first shows Start ahead of FixedUpdate, the second shows that Start
  // is not repeated.
  eng.RunFrames(2);
  engine::Destroy(node);
  eng.Frame();

  const std::vector<std::string> golden = {
      "a:Awake", "a:OnEnable",
      // frame 1
      "hook:Input", "a:Start", "a:FixedUpdate", "hook:FixedStep", "a:Update", "hook:Tweens", "a:LateUpdate",
      "hook:AfterLate", "hook:Render", "hook:EndOfFrame",
      // frame 2
      "hook:Input", "a:FixedUpdate", "hook:FixedStep", "a:Update", "hook:Tweens", "a:LateUpdate", "hook:AfterLate",
      "hook:Render", "hook:EndOfFrame",
      // frame 3: destroyed between frames, so it takes no part and goes at the end
      "hook:Input", "hook:FixedStep", "hook:Tweens", "hook:AfterLate", "hook:Render", "a:OnDisable", "a:OnDestroy",
      "hook:EndOfFrame"};
  EXPECT_EQ(trace, golden);
}

// One scenario of the table test: run drives a fresh engine, and expected is everything left in
// the trace when it returns, so a run that clears the trace midway is judged only on what follows.
struct LifecycleCase {
  const char* name;
  std::function<void(engine::Engine&, engine::Scene&, std::vector<std::string>&)> run;
  std::vector<std::string> expected;
};

TEST(Lifecycle, HooksFollowActivationAndDestruction) {
  const std::vector<LifecycleCase> cases = {
      {"added while its node is inactive wakes only when activated",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* node = scene.CreateNode("A");
         // Has to come before AddComponent, because adding to an active node in a scene wakes the
         // component at once. The frame run while inactive must log nothing, which is why the
         // expected list opens with the marker.
         node->SetActive(false);
         node->AddComponent<Probe>(&trace, "a");
         eng.Frame();
         // A marker in the trace separates hooks fired before the call from those fired by it or
         // after it.
         trace.push_back("--activate");
         node->SetActive(true);
         eng.Frame();
       },
       {"--activate", "a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},
      {"a parent deactivated disables the subtree's components",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* parent = scene.CreateNode("P");
         Node* child = parent->CreateChild("C");
         child->AddComponent<Probe>(&trace, "c");
         eng.Frame();
         trace.push_back("--deactivate");
         // Only the parent is switched, yet c receives OnDisable once and then nothing during the
         // following frame. Reactivating gives OnEnable without a second Awake.
         parent->SetActive(false);
         eng.Frame();
         trace.push_back("--activate");
         parent->SetActive(true);
       },
       {"c:Awake", "c:OnEnable", "c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate", "--deactivate",
        "c:OnDisable", "--activate", "c:OnEnable"}},
      {"disabled at creation gets Awake but no Start until enabled mid-frame",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* node = scene.CreateNode("A");
         auto* a = node->AddComponent<Probe>(&trace, "a");
         a->SetEnabled(false);  // after Awake and OnEnable of the add
         eng.Frame();
         auto* b = node->AddComponent<Probe>(&trace, "b");
         // Enabling calls OnEnable on the spot, inside b's Update. It also puts a behind b in the
         // tick order although a was added first, as the next frame shows with "b:Update",
         // "a:Update".
         b->onUpdate = [a](Probe&) { a->SetEnabled(true); };
         eng.Frame();
         eng.Frame();
       },
       {"a:Awake", "a:OnEnable", "a:OnDisable", "b:Awake", "b:OnEnable", "b:Start", "b:FixedUpdate", "b:Update",
        "a:OnEnable", "b:LateUpdate",
        // a was enabled after this frame's update list was taken: it starts in the next frame
        "b:FixedUpdate", "a:Start", "a:FixedUpdate", "b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}},
      {"destroyed in its own first frame never updates",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* node = scene.CreateNode("A");
         auto* a = node->AddComponent<Probe>(&trace, "a");
         // Destroying itself from Start cancels even the FixedUpdate that would come next. The
         // second frame proves that nothing is delivered after OnDestroy.
         a->onStart = [](Probe& self) { engine::Destroy(&self); };
         eng.Frame();
         eng.Frame();
       },
       {"a:Awake", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnDestroy"}},
      {"added during Update starts before its first Update, in the next frame",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* node = scene.CreateNode("A");
         auto* a = node->AddComponent<Probe>(&trace, "a");
         // Keeps the callback from adding another b on each Update. Capturing this local by
         // reference works because no frame runs once the scenario has returned.
         bool added = false;
         a->onUpdate = [&trace, &added](Probe& self) {
           if (added) return;
           added = true;
           // Awake and OnEnable of b run inside this call, ahead of a's LateUpdate, but b gets no
           // LateUpdate of its own in this frame.
           self.node().AddComponent<Probe>(&trace, "b");
         };
         eng.Frame();
         eng.Frame();
       },
       {"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate",
        "a:FixedUpdate", "b:Start", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
      {"destroying a node during Update keeps it until the frame ends",
       [](engine::Engine& eng, engine::Scene& scene, std::vector<std::string>& trace) {
         Node* node = scene.CreateNode("A");
         node->AddComponent<Probe>(&trace, "a");
         Node* other = scene.CreateNode("B");
         auto* b = other->AddComponent<Probe>(&trace, "b");
         eng.Frame();
         // Drops the wake-up and first-frame entries, leaving only the frame in which the node is
         // destroyed.
         trace.clear();
         b->onUpdate = [node](Probe&) { engine::Destroy(node); };
         eng.Frame();
       },
       // a updated before b asked for its end; it gets no LateUpdate once marked
       {"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> trace;
    engine::Engine eng(OneStepPerFrame());
    engine::Scene& scene = eng.CreateScene("Main");
    c.run(eng, scene, trace);
    // Compared while the engine is still alive, so hooks fired by its teardown stay out of the
    // expected lists.
    EXPECT_EQ(trace, c.expected);
  }
}

TEST(Lifecycle, TreeBuiltDetachedWakesInTreeOrderWhenAdopted) {
  std::vector<std::string> trace;  // outlives the engine, whose teardown still reports hooks
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  auto root = std::make_unique<Node>("Root");
  root->AddComponent<Probe>(&trace, "root");
  Node* child = root->CreateChild("Child");
  child->AddComponent<Probe>(&trace, "child");
  // Added after the child's component on purpose: creation order would give root, child, root2,
  // whereas the expected tree order wakes both components of the root before descending to the
  // child.
  root->AddComponent<Probe>(&trace, "root2");
  EXPECT_TRUE(trace.empty()) << "nothing wakes outside a scene";
  // Ownership passes to the scene, and the whole tree wakes inside this call without a frame being
  // run.
  scene.Adopt(std::move(root));
  EXPECT_EQ(trace, (std::vector<std::string>{"root:Awake", "root:OnEnable", "root2:Awake", "root2:OnEnable",
                                             "child:Awake", "child:OnEnable"}));
}

TEST(Lifecycle, DestroyedCallbackRunsBeforeHandlesGoNull) {
  std::vector<std::string> trace;
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  Node* node = scene.CreateNode("A");
  Node* child = node->CreateChild("Child");
  auto* probe = child->AddComponent<Probe>(&trace, "c");
  engine::Handle<Node> nodeHandle(node);
  engine::Handle<Node> childHandle(child);
  engine::Handle<Probe> probeHandle(probe);

  engine::Destroy(node);
  // The two checks differ between the request and the flush: the boolean test holds as long as the
  // object exists, while IsValid turns false as soon as it is marked. Marking the parent also
  // covers the child.
  EXPECT_TRUE(nodeHandle) << "destruction waits for the end of the frame";
  EXPECT_FALSE(nodeHandle.IsValid()) << "but the node already counts as going";
  EXPECT_FALSE(childHandle.IsValid());
  eng.Frame();
  EXPECT_FALSE(nodeHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(probeHandle);
  EXPECT_EQ(trace.back(), "c:OnDestroy");
  // The node must have left the scene's root list as well, not only have cleared its handles.
  EXPECT_EQ(scene.RootCount(), 0u);
}

TEST(Lifecycle, OnDestroyMayDestroyOthersInTheSameFlush) {
  std::vector<std::string> trace;  // outlives the engine, whose teardown still reports hooks
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  Node* a = scene.CreateNode("A");
  Node* b = scene.CreateNode("B");
  b->AddComponent<Probe>(&trace, "b");
  // Requests another destruction from inside the end-of-frame flush that is already destroying its
  // own node.
  struct Chain : Component {
    Node* other = nullptr;
    void OnDestroy() override { engine::Destroy(other); }
  };
  a->AddComponent<Chain>()->other = b;
  engine::Handle<Node> hb(b);
  engine::Destroy(a);
  // A single frame has to remove both nodes; if b's request were put off to the next flush, its
  // handle would still be set below.
  eng.Frame();
  EXPECT_FALSE(hb);
  EXPECT_EQ(scene.RootCount(), 0u);
}

// Overrides only the per-frame hooks it is told to: the engine walks past the ones it lacks, and
// that must not change who starts when, nor the order of the hooks that do run.
template <bool kFixed, bool kUpdate, bool kLate>
class Partial : public Component {
 public:
  Partial(std::vector<std::string>* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  // Called only from the kUpdate branch, so setting it on a variant without Update has no effect.
  std::function<void(Partial&)> onUpdate;

 protected:
  // Logged whatever the flags are, so the start order stays visible even for a variant with no
  // per-frame hook. Enable and disable are not logged, which is why switching a component off and
  // on leaves no entry of its own.
  void Start() override { Log("Start"); }
  // The override exists in each variant; with the flag off it forwards to the base hook and logs
  // nothing. Update and LateUpdate follow the same pattern.
  void FixedUpdate() override {
    if constexpr (kFixed) {
      Log("FixedUpdate");
    } else {
      Component::FixedUpdate();
    }
  }
  void Update() override {
    if constexpr (kUpdate) {
      Log("Update");
      if (onUpdate) onUpdate(*this);
    } else {
      Component::Update();
    }
  }
  void LateUpdate() override {
    if constexpr (kLate) {
      Log("LateUpdate");
    } else {
      Component::LateUpdate();
    }
  }

 private:
  void Log(const char* hook) { trace_->push_back(name_ + ":" + hook); }
  std::vector<std::string>* trace_;
  std::string name_;
};

// Runs up to its first co_await as soon as it is started, then moves on one step per frame.
// Started in frame 3, it logs "routine:next" in frame 4, and "routine:end" would need a fifth
// frame.
engine::Routine TwoFrames(std::vector<std::string>* trace) {
  trace->push_back("routine:begin");
  co_await engine::NextFrame();
  trace->push_back("routine:next");
  co_await engine::NextFrame();
  trace->push_back("routine:end");
}

TEST(Lifecycle, ComponentsWithoutSomeHooksKeepTheFrameOrder) {
  std::vector<std::string> trace;  // outlives the engine, whose teardown still reports hooks
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  // Creation order sets the tick order. Each component starts right before its own first
  // FixedUpdate, so frame 1 gives "fixed:Start", "fixed:FixedUpdate" and only then "update:Start".
  scene.CreateNode("L")->AddComponent<Partial<false, false, true>>(&trace, "late");
  auto* none = scene.CreateNode("N")->AddComponent<Partial<false, false, false>>(&trace, "none");
  auto* fixed = scene.CreateNode("F")->AddComponent<Partial<true, false, false>>(&trace, "fixed");
  auto* update = scene.CreateNode("U")->AddComponent<Partial<false, true, false>>(&trace, "update");
  scene.CreateNode("F2")->AddComponent<Partial<true, false, false>>(&trace, "fixed2");
  int frame = 0;
  // Reads the loop counter below by reference, so the scene is changed in the middle of a chosen
  // frame, during the Update pass.
  update->onUpdate = [&](auto&) {
    if (frame == 2) {
      // Routines on a component that has no hook of its own, and a re-enable that moves one to the end.
      none->Routines().Start(TwoFrames(&trace));
      // The FixedUpdate pass of frame 2 is already over here, so the new position shows first in
      // frame 3.
      fixed->SetEnabled(false);
      fixed->SetEnabled(true);
    }
    if (frame == 3) {
      // Enabled in the middle of the frame: not ticked before the next one.
      none->SetEnabled(false);
      none->SetEnabled(true);
      // Had the routine from frame 2 survived the disable, "routine:next" would already appear in
      // frame 3.
      none->Routines().Start(TwoFrames(&trace));
      scene.CreateNode("A")->AddComponent<Partial<true, true, true>>(&trace, "added");
    }
  };
  // Counts from 1 so that the numbers tested in the callback match the frames named in the
  // expected list.
  for (frame = 1; frame <= 4; ++frame) {
    trace.push_back("frame");
    eng.Frame();
  }

  // Frame 4 also shows where routines resume: "routine:next" comes after the last Update and
  // before the first LateUpdate.
  const std::vector<std::string> expected = {
      "frame", "late:Start", "none:Start", "fixed:Start", "fixed:FixedUpdate", "update:Start", "fixed2:Start",
      "fixed2:FixedUpdate", "update:Update", "late:LateUpdate",
      // frame 2: a routine begins at once and waits for the next frame
      "frame", "fixed:FixedUpdate", "fixed2:FixedUpdate", "update:Update", "routine:begin", "late:LateUpdate",
      // frame 3: fixed was enabled again after fixed2; disabling none stopped its first routine, and
      // the one started again waits; the added component waits for the next frame
      "frame", "fixed2:FixedUpdate", "fixed:FixedUpdate", "update:Update", "routine:begin", "late:LateUpdate",
      // frame 4
      "frame", "fixed2:FixedUpdate", "fixed:FixedUpdate", "added:Start", "added:FixedUpdate", "update:Update",
      "added:Update", "routine:next", "late:LateUpdate", "added:LateUpdate"};
  EXPECT_EQ(trace, expected);
}

TEST(Lifecycle, UnloadingASceneRunsEveryDestroyHook) {
  std::vector<std::string> trace;  // outlives the engine, whose teardown still reports hooks
  engine::Engine eng(OneStepPerFrame());
  engine::Scene& scene = eng.CreateScene("Main");
  scene.CreateNode("A")->AddComponent<Probe>(&trace, "a");
  Node* inactive = scene.CreateNode("B");
  // Deactivated before the component is added, so that component never gets Awake.
  inactive->SetActive(false);
  inactive->AddComponent<Probe>(&trace, "never-awake");
  eng.Frame();
  trace.clear();
  // The destroy hooks run within this call; no further frame is needed to flush them.
  eng.UnloadScene(scene);
  // A component that never woke gets no destroy hook either.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
