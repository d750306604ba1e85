/*
 * Loads scenes and templates from JSON and checks what is alive afterwards: built objects,
 * resolved references, and the running scene when a load fails. Probe is the measuring component;
 * it records what Awake saw and counts its living instances. The fixture registers Probe and
 * points Resources at the test content, and WriteScene redirects Resources to a scratch folder for
 * scenes written in a test. Loads asked for outside a frame take effect at once, while
 * asynchronous loads and those requested from Update need the Runtime to tick.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// A component with one field of each kind the loader reads.
class Probe : public Behaviour {
public:
    float speed = 1.0f;
    Ref<Transform> aim;
    Ref<GameObject> target;
    Ref<Probe> self;
    std::vector<Vector3> points;
    Color tint = Color::white;
    // The count and the two snapshots are written by Awake, so a test can tell afterwards what was
    // already set at that moment.
    int awakeCount = 0;
    float speedSeenByAwake = 0.0f;
    static inline int liveCount = 0; // shows whether a failed load left any of them behind

    Probe() { ++liveCount; }
    ~Probe() override { --liveCount; }
    bool aimSetAtAwake = false;

    void Awake() override
    {
        // The values are copied here because a later look at speed can't show when it was set. In
        // the Yard test a snapshot of 1 would mean that Awake ran before the scene's 5 was
        // applied, and 0 that it did not run.
        ++awakeCount;
        speedSeenByAwake = speed;
        aimSetAtAwake = bool(aim);
    }

    static void Describe(FieldList<Probe> fields)
    {
        // These strings are the keys a component may use in JSON. A key outside the list, such as
        // 'sped', is reported as an unknown field.
        fields.Field("speed", &Probe::speed)
            .Field("aim", &Probe::aim)
            .Field("target", &Probe::target)
            .Field("self", &Probe::self)
            .Field("points", &Probe::points)
            .Field("tint", &Probe::tint);
    }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration has to come before any load, since scenes name the component by this
        // string. Setting the root here also undoes the redirect that WriteScene made in an
        // earlier test.
        ComponentRegistry::Instance().Register<Probe>("Probe");
        Resources::SetRoot(FIRELINE_TEST_CONTENT_DIR);
    }

    // Writes a scene into a scratch content folder (with the test templates) and points the
    // resources there.
    void WriteScene(const std::string& name, const std::string& text)
    {
        const auto folder = scratch / "Scenes";
        std::filesystem::create_directories(folder);
        // Copying onto existing files would fail with these options, so the templates are copied
        // on the first call alone. Later calls in the same test add or replace a scene file.
        if (!std::filesystem::exists(scratch / "Templates"))
            std::filesystem::copy(std::filesystem::path(FIRELINE_TEST_CONTENT_DIR) / "Templates", scratch / "Templates",
                                  std::filesystem::copy_options::recursive);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a load can read it.
        std::ofstream(folder / (name + ".json")) << text;
        Resources::SetRoot(scratch);
    }

    // Tests that wrote no scene have no such folder; remove_all then removes nothing and does not
    // throw.
    void TearDown() override { std::filesystem::remove_all(scratch); }

    Runtime runtime;
    // The test's name keeps the folders of this fixture's tests apart. current_test_info() is set
    // here because gtest constructs the fixture while its test is current.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SceneLoadingTest, ASceneBuildsItsObjectsTemplatesAndReferencesBeforeAnythingWakes)
{
    SceneManager::LoadScene("Yard");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Yard");

    GameObject* turret = GameObject::Find("Turret A");
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->tag(), "Usable");
    EXPECT_EQ(turret->layer(), 13);
    EXPECT_EQ(turret->transform().position(), Vector3(3, 0, 0));
    auto* probe = turret->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(turret->GetComponents<Probe>().size(), 1u) << "the instance overrides, it does not add";
    EXPECT_EQ(probe->speed, 5.0f);
    EXPECT_EQ(probe->speedSeenByAwake, 5.0f);
    EXPECT_TRUE(probe->aimSetAtAwake);
    EXPECT_EQ(probe->aim->name(), "Muzzle");
    // A reference may lead to an inactive object, which a search by name would miss.
    EXPECT_FALSE(probe->aim->gameObject().activeSelf());
    EXPECT_EQ(probe->self.get(), probe);
    EXPECT_EQ(probe->target.get(), GameObject::Find("Ground"));

    // An inactive object is built but does not wake.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // Find skips inactive objects, so the hidden one is reached as the third root. The size is
    // asserted first because roots[2] would otherwise read past the end.
    const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    auto* hidden = roots[2]->GetComponent<Probe>();
    EXPECT_EQ(hidden->awakeCount, 0);
    EXPECT_FALSE(hidden->enabled());
    ASSERT_EQ(hidden->points.size(), 2u);
    EXPECT_EQ(hidden->points[1], Vector3(1, 2, 3));
    // 128 of 255 is about 0.502 and has no exact float, hence the tolerance.
    EXPECT_NEAR(hidden->tint.a, 128.0f / 255.0f, 1e-6f);
}

// Each case loads a sound scene, records what is alive, then tries a broken one. The failed load
// must throw a JsonError and leave the same scene, the same Keeper and the same counts.
TEST_F(SceneLoadingTest, MistakesNameTheFileLineObjectAndFieldAndLeaveTheRunningSceneAlone)
{
    struct Case {
        const char* label;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"not json", "{ \"objects\": [ }", "Scenes/Bad.json:1:16"},
        {"unknown component", "{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [{\"type\": \"Nope\"}]}]}",
         "Scenes/Bad.json:3:27: object 'A': unknown component 'Nope'"},
        {"unknown field", "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"Probe\", \"sped\": 1}]}]}",
         "Scenes/Bad.json:2:27: object 'A', component 'Probe', field 'sped': unknown field"},
        {"wrong type", "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": [\n"
                       "{\"type\": \"Probe\", \"speed\": \"fast\"}]}]}]}",
         "Scenes/Bad.json:2:28: object 'A/B', component 'Probe', field 'speed': expected a number, found a string"},
        {"broken reference", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"aim\": \"A/Gone\"}]}]}",
         "field 'aim': no object at path 'A/Gone'"},
        {"unknown key", "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}", "unknown key 'colour'"},
        {"layer out of range", "{\"objects\": [{\"name\": \"A\", \"layer\": 40}]}", "layer 40 is outside 0-31"},
        {"missing template", "{\"objects\": [{\"template\": \"Templates/Nothing\"}]}", "no template at 'Templates/Nothing'"},
        {"second root broken after its components",
         "{\"objects\": [{\"name\": \"A\"}, {\"name\": \"B\", \"components\": [{\"type\": \"Probe\"}],\n"
         " \"children\": [{\"name\": \"C\", \"components\": [{\"type\": \"Probe\", \"speed\": []}]}]}]}",
         "object 'B/C', component 'Probe', field 'speed'"},
        {"template instance broken by its overrides",
         "{\"objects\": [{\"template\": \"Templates/Turret\", \"components\": [{\"type\": \"Probe\", \"aim\": 3}]}]}",
         "field 'aim': expected a path"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
        SceneManager::LoadScene("Good");
        Probe* keeper = GameObject::Find("Keeper")->GetComponent<Probe>();
        // Two counts are kept because they see different things: AllObjects reports what the
        // engine knows of, while liveCount follows constructors and destructors and so also
        // notices a component the engine lost track of.
        const int objectsBefore = static_cast<int>(GameObject::AllObjects(true).size());
        const int probesBefore = Probe::liveCount;

        WriteScene("Bad", testCase.text);
        try {
            SceneManager::LoadScene("Bad");
            ADD_FAILURE() << "the broken scene loaded";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
        // The same address shows that the old scene was kept, not torn down and loaded again.
        EXPECT_EQ(GameObject::Find("Keeper")->GetComponent<Probe>(), keeper);
        EXPECT_EQ(static_cast<int>(GameObject::AllObjects(true).size()), objectsBefore) << "nothing half-loaded";
        EXPECT_EQ(Probe::liveCount, probesBefore) << "nothing of the broken scene is left alive anywhere";
        runtime.Tick(); // the discarded objects are really gone, and nothing of them runs
    }
}

TEST_F(SceneLoadingTest, AnAsynchronousLoadHoldsAtNineTenthsUntilActivationIsAllowed)
{
    // Yard has to load before WriteScene, which moves the root to a folder that holds the
    // templates and the written scenes but not Yard.
    SceneManager::LoadScene("Yard");
    WriteScene("Next", R"({"objects": [{"name": "Arrival"}]})");
    const auto operation = SceneManager::LoadSceneAsync("Next");
    // Cleared before the first frame runs, so the load can't activate during the ticks below.
    operation->allowSceneActivation = false;
    EXPECT_EQ(operation->progress(), 0.0f);
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Yard");
    EXPECT_EQ(GameObject::Find("Arrival"), nullptr) << "the staged scene is not visible yet";

    operation->allowSceneActivation = true;
    // One frame is enough to swap the scenes once activation is allowed: Arrival appears and
    // Turret A is gone.
    runtime.Tick();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    EXPECT_NE(GameObject::Find("Arrival"), nullptr);
    EXPECT_EQ(GameObject::Find("Turret A"), nullptr);

    // A missing scene does not throw out of the asynchronous call. The operation finishes with an
    // error text, and the active scene stays.
    const auto missing = SceneManager::LoadSceneAsync("Nowhere");
    LogCapture log;
    runtime.Tick();
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(missing->error().find("there is no scene named 'Nowhere'"), std::string::npos);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
}

// Asks for a scene load from inside Update, while the frame is still running.
class SceneSwitcher : public Behaviour {
public:
    std::string next;
    void Update() override
    {
        // The exchange empties next before the load is requested, so one assignment gives one
        // request. Without it this object, which outlives the load, would ask again every frame.
        if (!next.empty()) SceneManager::LoadScene(std::exchange(next, ""));
    }
};

TEST_F(SceneLoadingTest, ALoadAskedForDuringAFrameHappensAtItsEndAndPersistentObjectsStay)
{
    SceneManager::LoadScene("Yard");
    GameObject* boot = GameObject::Create("Boot");
    runtime.DontDestroyOnLoad(*boot);
    boot->AddComponent<SceneSwitcher>()->next = "Yard";
    Probe* before = GameObject::Find("Turret A")->GetComponent<Probe>();
    // The reloaded scene has the same name as the old one, so the name proves nothing. The Ref
    // turns false once its target is destroyed, whereas the plain pointer would dangle.
    const Ref<Probe> beforeRef(before);
    runtime.Tick(); // Start
    runtime.Tick();
    EXPECT_FALSE(beforeRef) << "the scene was reloaded";
    EXPECT_NE(GameObject::Find("Turret A"), nullptr);
    EXPECT_EQ(GameObject::Find("Boot"), boot);
}

TEST_F(SceneLoadingTest, TemplatesInstantiateAwakeAndCopiesPointIntoThemselves)
{
    const Prefab turret = Resources::LoadPrefab("Templates/Turret");
    ASSERT_TRUE(turret);
    // A missing template gives an empty Prefab here, while a scene that names one fails to load
    // with an error.
    EXPECT_FALSE(Resources::LoadPrefab("Templates/Nothing"));
    EXPECT_FALSE(Resources::LoadPrefab("../Templates/Turret")) << "paths can't climb out of the content folder";

    GameObject* parent = GameObject::Create("Rack");
    GameObject* first = Instantiate(turret, Vector3(1, 2, 3), Quaternion::identity, &parent->transform());
    ASSERT_NE(first, nullptr);
    auto* probe = first->GetComponent<Probe>();
    // No frame has run yet, so Awake was called inside Instantiate.
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(first->transform().parent(), &parent->transform());

    probe->speed = 9.0f;
    probe->target = Ref<GameObject>(parent);
    // Passing a component copies its whole object with the children and returns the matching
    // component of the copy.
    Probe* copy = Instantiate(*probe);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, probe);
    EXPECT_EQ(copy->speed, 9.0f);
    EXPECT_EQ(copy->speedSeenByAwake, 9.0f) << "fields are copied before the copy wakes";
    EXPECT_EQ(copy->self.get(), copy) << "a reference inside the copied hierarchy points into the copy";
    // This shows two things: aim was redirected to the copy's own child, and the copy is a root of
    // its own although the original sits under Rack.
    EXPECT_EQ(&copy->aim->root(), &copy->transform());
    EXPECT_EQ(copy->target.get(), parent) << "a reference outside it stays";
    EXPECT_FALSE(copy->aim->gameObject().activeSelf());
}

} // namespace
} // namespace engine
