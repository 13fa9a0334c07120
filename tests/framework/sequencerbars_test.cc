//------------------------------------------------------------------------------
//  The character, play-sound, point-light and camera-shake bars over a
//  graphics level that keeps its entities, the offline sound server and
//  the visual-effects server; the camera shake mixer.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/ztransformnode.h"
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/audio/audioserver.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/gfxcharenhancementutil.h"
#include "framework/sequencer/camerashaketrackbar.h"
#include "framework/sequencer/charactertrackbar.h"
#include "framework/sequencer/playsoundtrackbar.h"
#include "framework/sequencer/pointlighttrackbar.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/sequencerproperty.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/util/gfxlevel.h"
#include "framework/vfx/camerashakemixer.h"
#include "framework/vfx/effect.h"
#include "framework/vfx/vfxserver.h"
#include "printcapture.h"
#include "support/audiofiles.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace sequencerbars_test
{

namespace
{
using Sequencer::TrackSequencer;

// The value is pasted in unescaped, so callers pass text that is already valid inside a quoted XML
// attribute. No isAnimated is written here, unlike in Comp().
std::string
Value(const char* name, const std::string& value)
{
    return std::string("<Attribute name=\"") + name + "\" value=\"" + value + "\"/>";
}

// std::to_string prints a float with six decimals, so Comp("tx", 1) gives value="1.000000". Where
// a test wants a plain integer in the document, as for "volume", it writes the element out itself.
std::string
Comp(const char* name, float value)
{
    return std::string("<Attribute name=\"") + name + "\" value=\"" + std::to_string(value) + "\" isAnimated=\"False\"/>";
}

// The components go into the body of the element, so comps has to be a run of complete elements,
// as Comp() or Value() return them.
std::string
Attr3(const char* name, const std::string& comps)
{
    return std::string("<Attribute name=\"") + name + "\">" + comps + "</Attribute>";
}

// attrs lands between the tags, while extra lands inside the opening tag. That is why extra must
// begin with a space, as in " mute=\"true\"".
std::string
Bar(const char* type, int start, int end, const std::string& attrs, const std::string& extra = "")
{
    return std::string("<TrackBar type=\"") + type + "\" startFrame=\"" + std::to_string(start) + "\" endFrame=\"" +
           std::to_string(end) + "\"" + extra + ">" + attrs + "</TrackBar>";
}

// The childs attribute is left out altogether when the string is empty. Track(0, bars, "1") makes
// track 1 a child of track 0, which then inherits its transform.
std::string
Track(int id, const std::string& bars, const std::string& childs = "")
{
    return "<Track id=\"" + std::to_string(id) + "\"" + (childs.empty() ? "" : " childs=\"" + childs + "\"") + ">" + bars +
           "</Track>";
}

// The play length is fixed at 300 frames, so the bars in these tests end at or before that. global
// is appended inside the GlobalParameter tag and therefore needs a leading space too.
std::string
Doc(bool cutscene, const std::string& tracks, const std::string& global = "")
{
    return std::string("<TrackEditor><GlobalParameter isCutscene=\"") + (cutscene ? "true" : "false") +
           "\" playLength=\"300\"" + global + "/><TrackList>" + tracks + "</TrackList></TrackEditor>";
}

// the rest pose of two joints, "root" at the origin and "top" one up
const char* const RestCurves = "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                               "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";
// The position in this array is the clip index: Model() registers clip i under ClipNames[i], and
// Clip() turns a name back into the index. Adding a name means raising the count of 3 in SetUp()
// and Model() as well.
const char* const ClipNames[] = { "wave", "raise", "walk" };

/// a shake of a fixed strength on a clock the test sets
class FixedShake : public VFX::ShakeSource
{
public:
    double GetTime() const override { return this->time; }
    // The position is ignored, so a mixer test sees the mixer's own scaling without a falloff by
    // distance mixed into it.
    float GetShakeIntensity(const vector3&) const override { return this->intensity; }
    double time = 0.0;
    float intensity = 0.0f;
};

// Builds a small world for one test: kernel servers, a graphics level, sound, effects, two clocks
// and the managers. A test writes a document with the helpers above, turns it into a running
// entity with Sequence(), moves time with Frame() and Effects(), and then inspects the bars. The
// GUI clock, the game clock and the effects clock are independent, so a test moves each one it
// depends on.
class SeqBars : public TestSupport::KernelFixture
{
protected:
    // The order matters: kernel servers come before the objects that use them, files are written
    // before they are loaded, and the managers are activated last, on top of the time sources and
    // servers.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("export", this->dir.string().c_str());
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        TestSupport::RecordingGfxServer::Install(this->ks);
        this->graphics = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->level = Graphics::Level::Create();
        // bbox3 takes a centre and half-extents, so the cells span -100 to 100 on each axis, which
        // holds the positions used by the tests.
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        Util::GfxLevel::Set(this->level);
        // Empty transform nodes placed where resource names lead: "dummies/dummy_camera" stands
        // for /res/gfx/dummies/dummy_camera. With the nodes already in the pool the markers need
        // no model files.
        for (const char* path : { "/res/gfx/dummies/dummy_point_light", "/res/gfx/dummies/dummy_camera",
                                  "/res/gfx/dummies/dummy_sound_music" })
        {
            this->ks->New("ztransformnode", path);
        }
        // Three groups with identical curves, one for each clip in Model(). The clips hold the
        // same pose, so the tests tell them apart by the scheduler's times and weights and not by
        // how the joints move.
        std::string anim = "type zanim2\nnumgroups 3\nnumkeys 0\n";
        for (int i = 0; i < 3; i++)
            anim += std::string("group 6 0 10 1 0.1 3 repeat\n") + RestCurves;
        // Has to be on disk before Model() runs, because that ends by loading the resources of the
        // new nodes.
        this->Write("hero.zanim2", anim);
        this->Model("/res/gfx/characters/hero");
        this->Model("/res/gfx/characters/other");
        // in the pool, but no character
        this->ks->New("ztransformnode", "/res/gfx/characters/statue");

        // Kept as a raw pointer, so TearDown() releases it by hand. It is switched to offline
        // before the audio server on top of it is opened.
        this->audio = (zXACTSoundServer3*)this->ks->New("zxactsoundserver3", "/sys/servers/audio");
        this->audio->SetOffline(true);
        // The lambda hands the fixture's Write() to the helper, which puts the settings, wave bank
        // and sound bank files in place for the loads that follow.
        TestSupport::WriteTestAudioFiles([this](const char* n, const std::string& b) { this->Write(n, b); });
        this->sound = Audio::AudioServer::Create();
        ASSERT_TRUE(this->sound->LoadGlobalSettings("tst:global.xgs"));
        ASSERT_TRUE(this->sound->Open());
        ASSERT_TRUE(this->sound->LoadWaveBank("tst:bank.xwb", false));
        ASSERT_TRUE(this->sound->LoadSoundBank("tst:sounds.xsb"));

        this->vfx = VFX::VfxServer::Create();
        this->vfx->Open();
        this->gui = Game::GuiTimeSource::Create();
        this->game = Game::GameTimeSource::Create();
        this->entities = Managers::EntityManager::Create();
        this->focus = Managers::FocusManager::Create();
        this->focus->OnActivate();
        this->mgr = Managers::SequencerManager::Create();
        this->mgr->OnActivate();
    }
    // Undoes SetUp() roughly backwards: entities first, because their bars hold lights, sounds and
    // effects, then the managers, the servers and finally the level and its resources.
    void TearDown() override
    {
        // Some tests deactivate their entities themselves to check what discarding does, so the
        // active state is asked first to avoid a second OnDeactivate().
        for (const Ptr<Game::Entity>& e : this->made)
        {
            if (e->IsActive())
                e->OnDeactivate();
        }
        // Drops the fixture's references while the managers and servers that the entities work
        // with still exist.
        this->made.clear();
        if (this->mgr->IsActive())
            this->mgr->OnDeactivate();
        this->mgr = 0;
        this->focus->OnDeactivate();
        this->focus = 0;
        this->entities = 0;
        this->game = 0;
        this->gui = 0;
        this->vfx->Close();
        this->vfx = 0;
        // The shake source is a global pointer. Clearing it here keeps one test's source from
        // being seen by the next.
        VFX::ShakeSource::Set(0);
        if (this->sound->IsOpen())
            this->sound->Close();
        this->sound = 0;
        // Matches the New() in SetUp(). It comes after the audio server has been closed and let
        // go, since that one plays through this object.
        this->audio->Release();
        // The global level pointer is reset before the level itself is given up, so it does not
        // outlive the object it points to.
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        this->resources->Close();
        this->resources = 0;
        this->graphics = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a character-3 model with the clips "wave", "raise" and "walk"
    void Model(const std::string& path)
    {
        zSceneNode* root = (zSceneNode*)this->ks->New("ztransformnode", path.c_str());
        zCharacter3Node* node = (zCharacter3Node*)this->ks->New("zcharacter3node", (path + "/char").c_str());
        // Centre and half-extents again: a box one unit wide and two high, standing on the origin,
        // which encloses both joints.
        node->SetLocalBox(bbox3(vector3(0, 1, 0), vector3(0.5f, 1, 0.5f)));
        this->ks->New("ztransformnode", (path + "/char/body").c_str());
        auto* a = (zCharacter3SkinAnimator*)this->ks->New("zcharacter3skinanimator", (path + "/char/skinanimator").c_str());
        a->SetAnim("tst:hero.zanim2");
        a->BeginJoints(2);
        // The parent index -1 marks the root of the skeleton. Joint 1 names joint 0 as its parent
        // and sits one unit above it, the same pose that RestCurves gives, so an attachment on
        // "top" is expected at y = 1.
        a->SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        a->BeginClips(3);
        for (int i = 0; i < 3; i++)
            a->SetClip(i, i, ClipNames[i]);
        // Loading comes last, when the animation file, joints and clips have all been set on the
        // animator.
        root->LoadResourcesRecursive();
    }
    /// an entity playing a sequence written for it
    Ptr<Game::Entity> Sequence(const std::string& name, const std::string& doc, bool playing = true,
                               const vector3& at = vector3())
    {
        // The document is stored under sequences/ with the ending .xml, but the attribute further
        // down gets the bare name. Using a name again overwrites the file, which the shake test
        // does on each of its passes.
        this->Write("sequences/" + name + ".xml", doc);
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        // The columns that the entity and its sequencer property read and write. They must exist
        // before the row is added and the table is handed to the entity.
        for (const Attr::AttributeDefinition* d : { &Attr::Transform, &Attr::EntityTriggerRadius, &Attr::SequencerFileName,
                                                    &Attr::SequenceIsPlaying, &Attr::CurrentSeqFrame })
            t->AddColumn(*d);
        t->EndAddColumns();
        const int row = t->AddRow();
        // The start position is put in two places, the attribute row and the entity's own
        // transform, so both agree when the entity is activated.
        matrix44 m;
        m.set_translation(at);
        t->SetMatrix44(Attr::Transform, row, m);
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Thing");
        e->SetEntityPool(Game::Entity::LivePool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        e->SetTransform(m);
        // The property is attached and its attributes are filled in before OnActivate() and
        // OnStart(). By the time this method returns the document has been loaded, which is what
        // lets tests call Seq() and BarOf() before the first Frame().
        e->AttachProperty(Properties::SequencerProperty::Create());
        e->SetString(Attr::SequencerFileName, name.c_str());
        e->SetBool(Attr::SequenceIsPlaying, playing);
        e->SetFloat(Attr::CurrentSeqFrame, 0.0f);
        e->OnActivate();
        e->OnStart();
        // The reference kept here lets TearDown() deactivate the entity even when a test ends
        // early on a failed ASSERT.
        this->made.push_back(e);
        return e;
    }
    // The cast is unchecked and relies on the entity having a sequencer property. That holds for
    // entities from Sequence(), but not for the one from Camera().
    static TrackSequencer* Seq(Game::Entity* e)
    {
        return static_cast<Properties::SequencerProperty*>(e->FindProperty(Properties::SequencerProperty::RTTI))->GetSequencer();
    }
    // T must be the class that belongs to the bar type written in the document, because the cast
    // is static. track is the number passed to Track(), and index counts the bars within that
    // track from 0.
    template<class T> static T* BarOf(Game::Entity* e, int track, int index = 0)
    {
        return static_cast<T*>(Seq(e)->FindTrack(track)->GetTrackBarAt(index).get());
    }
    /// the cut-scene camera entity, as the level's blueprint makes it
    Ptr<Game::Entity> Camera()
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        for (const Attr::AttributeDefinition* d : { &Attr::Transform, &Attr::EntityTriggerRadius, &Attr::CameraFocus,
                                                    &Attr::InputFocus })
            t->AddColumn(*d);
        t->EndAddColumns();
        const int row = t->AddRow();
        Ptr<Game::Entity> cam = Game::Entity::Create();
        cam->SetCategory("Thing");
        cam->SetEntityPool(Game::Entity::LivePool);
        cam->SetAttrTable(t);
        cam->SetAttrTableRowIndex(row);
        // Each element is wrapped in Ptr<Game::Property> because a braced list in a for loop needs
        // one common element type, and the three Create() calls return different ones.
        for (Ptr<Game::Property> p : { Ptr<Game::Property>(Properties::TransformableProperty::Create()),
                                       Ptr<Game::Property>(Properties::InputProperty::Create()),
                                       Ptr<Game::Property>(Properties::SequencerCameraProperty::Create()) })
            cam->AttachProperty(p);
        cam->OnActivate();
        cam->OnStart();
        this->made.push_back(cam);
        // The manager learns of the camera after it has been activated. A test with a
        // CameraTrackBar calls Camera() before it lets the sequence run.
        this->mgr->SetCutsceneCameraEntity(cam);
        return cam;
    }
    /// GUI time forward by seconds, then the manager's frame
    void Frame(double seconds = 0.04)
    {
        // seconds is a step and not a point in time. A sequence runs at 25 frames per second, so
        // the default 0.04 is one frame and Frame(0.6) from the start reaches frame 15. Frame(0.0)
        // lets the manager work without moving the clock. Game time stays where it is.
        this->gui->UpdateTime(seconds);
        this->mgr->OnBeginFrame();
    }
    /// the effects at a time of their clock
    void Effects(double t)
    {
        // t is absolute, in contrast to the step that Frame() takes. Effects start, fade and end
        // inside the scene calls, so a new time shows in the shake intensity after this has run.
        this->vfx->SetTime(t);
        this->vfx->BeginScene();
        this->vfx->EndScene();
    }
    static const zAnimClipScheduler::ClipState& Clip(Graphics::CharEntity* c, const char* name)
    {
        // The search has no end condition, so name must be one of ClipNames. The index found is
        // valid in the character's scheduler because Model() registers the clips in the same
        // order.
        int i = 0;
        while (std::string(ClipNames[i]) != name)
            i++;
        return c->GetCharacter()->GetClipScheduler().GetClip(i);
    }

    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::Level> level;
    // Created by the kernel server and released explicitly in TearDown(), unlike the Ptr members
    // around it.
    zXACTSoundServer3* audio = 0;
    Ptr<Audio::AudioServer> sound;
    Ptr<VFX::VfxServer> vfx;
    Ptr<Game::GuiTimeSource> gui;
    Ptr<Game::GameTimeSource> game;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::FocusManager> focus;
    Ptr<Managers::SequencerManager> mgr;
    // The entities from Sequence() and Camera(), held so that they can be deactivated at the end.
    std::vector<Ptr<Game::Entity>> made;
};

// A track 0 with one shake of strength 1 and range 10, moved one unit along x. With the sequence
// at (0, 0, 5) its centre is (1, 0, 5). extra takes further attributes for the same bar, such as a
// start delay.
std::string
Shake(int start, int end, const std::string& extra = "")
{
    return Track(0, Bar("CameraShakeTrackBar", start, end,
                        Value("range", "10") + Value("intensity", "1") + Attr3("shaketrans", Value("tx", "1")) + extra));
}
} // namespace

//------------------------------------------------------------------------------
TEST(ShakeMixer, TheGeneratorAndTheDrawFollowTheClassicSequence)
{
    Util::SRand(1);
    std::vector<int> first;
    for (int i = 0; i < 6; i++)
        first.push_back(Util::Rand());
    // These are the well-known first values of rand() in the Windows C runtime after srand(1). The
    // expected displacements and angles below are built from the same six numbers.
    EXPECT_EQ((std::vector<int>{ 41, 18467, 6334, 26500, 19169, 15724 }), first);

    // the six draws in order: displacement z, y, x, then rotation z, y, x
    FixedShake shake;
    // Registers an object on the stack through a global pointer, so it has to be taken out again
    // before the test returns.
    VFX::ShakeSource::Set(&shake);
    VFX::CameraShakeMixer mixer;
    // The amplitude for z differs from that for x and y, so a mix-up of the axes changes the scale
    // as well as the draw.
    mixer.SetMaxDisplacement(vector3(0.5f, 0.5f, 0.25f));
    mixer.SetMaxRotation(vector3(5, 5, 5));
    // Starts the generator again, so the mixer's first draw gets 41 and not the seventh number of
    // the run.
    Util::SRand(1);
    shake.time = 1.0;
    mixer.Update();
    // Maps a draw from 0..32767 to -1..1. For the first number, 41, this gives 2 * 0.00125 - 1 =
    // -0.9975, and with the z amplitude of 0.25 a displacement of about -0.2494.
    auto s = [](int r) { return 2.0f * (float)(r / 32767.0) - 1.0f; };
    // The maximum rotation is set in degrees, but GetRotation() answers in radians: 5 degrees are
    // about 0.0873.
    const float rad = 5.0f * 3.1415927f / 180.0f;
    // The draws are handed out backwards, so x gets the third number and z the first. Changing the
    // order in the mixer would keep the shake plausible to the eye but fail here.
    EXPECT_NEAR(s(6334) * 0.5f, mixer.GetDisplacement().x, 1e-6);
    EXPECT_NEAR(s(18467) * 0.5f, mixer.GetDisplacement().y, 1e-6);
    EXPECT_NEAR(s(41) * 0.25f, mixer.GetDisplacement().z, 1e-6);
    EXPECT_NEAR(s(15724) * rad, mixer.GetRotation().x, 1e-6);
    EXPECT_NEAR(s(19169) * rad, mixer.GetRotation().y, 1e-6);
    EXPECT_NEAR(s(26500) * rad, mixer.GetRotation().z, 1e-6);
    VFX::ShakeSource::Set(0);
}

TEST(ShakeMixer, RedrawsAtMostEveryHundredthAndScalesByTheIntensity)
{
    FixedShake shake;
    VFX::ShakeSource::Set(&shake);
    VFX::CameraShakeMixer mixer;
    mixer.SetMaxDisplacement(vector3(0.5f, 0.5f, 0.25f));
    matrix44 camera;
    // The camera is turned, so its own axes differ from the world's. With an unrotated camera the
    // projections further down could not tell the two apart.
    camera.rotate_y(1.0f);
    camera.set_translation(vector3(4, 5, 6));
    mixer.SetTransform(camera);

    // no shake: the transform exactly, though a draw is made
    shake.time = 1.0;
    mixer.Update();
    // The tolerance is zero: with intensity 0 the mixer must return the very matrix it was given,
    // without rounding from a multiplication.
    EXPECT_TRUE(mixer.GetShakenTransform().isequal(camera, 0.0f));
    // The draw made at time 1.0 is kept, to show that a change of intensity alone does not cause
    // another one.
    const vector3 d0 = mixer.GetDisplacement();
    const vector3 r0 = mixer.GetRotation();

    // 0.005 s later the same draw, 0.02 s after that a new one
    shake.intensity = 1.0f;
    shake.time = 1.005;
    mixer.Update();
    EXPECT_EQ(d0, mixer.GetDisplacement());
    EXPECT_EQ(r0, mixer.GetRotation());
    const matrix44 once = mixer.GetShakenTransform();
    // 0.025 s after the draw at 1.0, so the hundredth of a second has passed and the next Update()
    // draws again.
    shake.time = 1.025;
    mixer.Update();
    EXPECT_NE(d0, mixer.GetDisplacement());

    // the displacement lies along the camera's own axes, within each axis' amplitude
    const vector3 d = mixer.GetDisplacement();
    // The % operator of vector3 is the dot product. Projecting the offset on each camera axis
    // recovers the drawn component, because the intensity is 1 here.
    const vector3 moved = mixer.GetShakenTransform().pos_component() - camera.pos_component();
    EXPECT_NEAR(d.x, moved % camera.x_component(), 1e-5);
    EXPECT_NEAR(d.y, moved % camera.y_component(), 1e-5);
    EXPECT_NEAR(d.z, moved % camera.z_component(), 1e-5);

    // intensity 2 doubles angle and displacement of the same draw
    shake.intensity = 2.0f;
    // The clock still stands at 1.025, so this Update() keeps the draw. Whatever differs from the
    // matrix before comes from the intensity.
    mixer.Update();
    const vector3 moved2 = mixer.GetShakenTransform().pos_component() - camera.pos_component();
    EXPECT_TRUE((moved * 2.0f).isequal(moved2, 1e-5f));
    matrix44 twice;
    // The angles are doubled before the matrix is built, in the order x, y, z. Applying the
    // finished rotation twice would in general give another result, since the three rotations do
    // not commute.
    twice.rotate_x(mixer.GetRotation().x * 2.0f);
    twice.rotate_y(mixer.GetRotation().y * 2.0f);
    twice.rotate_z(mixer.GetRotation().z * 2.0f);
    // The shake stands on the left, so it acts in the camera's own space before the camera's
    // transform.
    twice = twice * camera;
    // Two axes are enough to fix a rotation. The position is left out because twice carries no
    // displacement; that was compared above.
    EXPECT_TRUE(mixer.GetShakenTransform().x_component().isequal(twice.x_component(), 1e-5f));
    EXPECT_TRUE(mixer.GetShakenTransform().z_component().isequal(twice.z_component(), 1e-5f));
    EXPECT_FALSE(once.isequal(mixer.GetShakenTransform(), 1e-4f));
    VFX::ShakeSource::Set(0);
}

//------------------------------------------------------------------------------
TEST_F(SeqBars, AShakeLastsTheWindowAndFadesOut)
{
    // duration is the window at 25 frames per second: 50 frames are 2 s. A window of zero length
    // still counts as one frame, 0.04 s, and the start delay does not add to it.
    struct Case
    {
        int start, end;
        const char* delay;
        double duration;
    };
    for (const Case& c : std::vector<Case>{ { 0, 50, "0", 2.0 }, { 0, 50, "0.5", 2.0 }, { 0, 0, "0", 0.04 } })
    {
        SCOPED_TRACE(std::to_string(c.end) + " delay " + c.delay);
        Ptr<Game::Entity> e = this->Sequence("shake", Doc(true, Shake(c.start, c.end, Value("startdelay", c.delay))),
                                             true, vector3(0, 0, 5));
        auto* bar = BarOf<Sequencer::CameraShakeTrackBar>(e, 0);
        EXPECT_DOUBLE_EQ(c.duration, bar->GetDuration());
        // The effects clock is set before the bar starts, so the shake's life counts from 10.0.
        // The Frame(0.0) after it starts the bar at frame 0.
        this->Effects(10.0);
        this->Frame(0.0);
        ASSERT_EQ(1, this->vfx->GetNumEffects());
        auto* shake = static_cast<VFX::ShakeEffect*>(this->vfx->GetEffectAt(0));
        // placed at the bar's transform × the sequence's transform
        EXPECT_EQ(vector3(1, 0, 5), shake->GetTransform().pos_component());
        const double delay = atof(c.delay);
        const vector3 at(1, 0, 5);
        // With a delay of 0.5 this is 10.25, still waiting, so the intensity is 0. Without a delay
        // it is 10.0 once more, the very start of the shake, where the strength is full.
        this->Effects(10.0 + delay / 2);
        EXPECT_FLOAT_EQ(delay > 0 ? 0.0f : 1.0f, this->vfx->GetShakeIntensity(at));
        // One scene just past the delay, so that the effect has been processed there before the
        // clock jumps to the half-way point.
        this->Effects(10.0 + delay + 0.001);
        this->Effects(10.0 + delay + c.duration / 2);
        // The fade is linear in time, so half the duration leaves half of the strength of 1.
        EXPECT_NEAR(0.5f, this->vfx->GetShakeIntensity(at), 1e-3);
        // half the range away: half of it
        EXPECT_NEAR(0.25f, this->vfx->GetShakeIntensity(vector3(6, 0, 5)), 1e-3);
        // leaving the window does not shorten it
        this->Frame(3.0);
        // Three seconds are 75 frames, beyond the last frame of 50. The effects clock has not
        // moved, so the bar is done while its shake is still alive.
        EXPECT_TRUE(bar->IsFinished());
        // After three quarters of the duration a quarter is left, just as if the bar were still in
        // its window.
        this->Effects(10.0 + delay + c.duration * 0.75);
        EXPECT_NEAR(0.25f, this->vfx->GetShakeIntensity(at), 1e-3);
        this->Effects(10.0 + delay + c.duration + 0.01);
        EXPECT_EQ(0, this->vfx->GetNumEffects());
        EXPECT_FLOAT_EQ(0.0f, this->vfx->GetShakeIntensity(at));
        // Each pass expects exactly one effect, so the entity of this one is taken out before the
        // next is built.
        e->OnDeactivate();
    }
}

TEST_F(SeqBars, MarkersShowOnlyWhileEditing)
{
    std::string doc = Doc(true, Shake(0, 100) +
                                    Track(1, Bar("PointLightTrackBar", 0, 100, "")) +
                                    Track(2, Bar("PointLightTrackBar", 0, 100, Value("enableGraphicDummy", "false"))) +
                                    Track(3, Bar("PlaySoundTrackBar", 0, 100, Value("soundname", "once"))));
    Ptr<Game::Entity> e = this->Sequence("markers", doc);
    auto* shake = BarOf<Sequencer::CameraShakeTrackBar>(e, 0);
    auto* light = BarOf<Sequencer::PointLightTrackBar>(e, 1);
    auto* hidden = BarOf<Sequencer::PointLightTrackBar>(e, 2);
    auto* snd = BarOf<Sequencer::PlaySoundTrackBar>(e, 3);
    // These references keep the markers alive after the entity is deactivated, which is needed to
    // ask for their state at the end.
    std::vector<Ptr<Graphics::Entity>> markers = { shake->GetMarker(), light->GetMarker(), hidden->GetMarker(),
                                                   snd->GetMarker() };
    for (const Ptr<Graphics::Entity>& m : markers)
    {
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->IsActive());
    }
    this->Frame();
    for (const Ptr<Graphics::Entity>& m : markers)
        EXPECT_FALSE(m->GetVisible());
    EXPECT_EQ(nullptr, shake->GetGraphicsEntity());
    this->mgr->SetEditMode(Managers::SequencerManager::Editing);
    // Switching the mode is followed by a frame before visibility is checked. The third bar keeps
    // its marker hidden even now because its document turns enableGraphicDummy off.
    this->Frame();
    EXPECT_TRUE(shake->GetMarker()->GetVisible());
    EXPECT_TRUE(light->GetMarker()->GetVisible());
    EXPECT_FALSE(hidden->GetMarker()->GetVisible());
    EXPECT_TRUE(snd->GetMarker()->GetVisible());
    EXPECT_EQ(shake->GetMarker(), shake->GetGraphicsEntity());
    this->mgr->SetEditMode(0);
    // discarding takes every entity out of the level
    e->OnDeactivate();
    for (const Ptr<Graphics::Entity>& m : markers)
        EXPECT_FALSE(m->IsActive());
}

//------------------------------------------------------------------------------
TEST_F(SeqBars, TheLightsColourIsTheSameWhetherPausedOrPlaying)
{
    std::string color = "<Attribute name=\"color\">" + Comp("r", 255) + Comp("g", 128) + Comp("b", 0) + Comp("a", 255) +
                        "</Attribute>";
    std::string doc = Doc(true, Track(0, Bar("PointLightTrackBar", 0, 100,
                                             color + Comp("intensity", 2) + Value("shadow", "true") + Comp("range", 7))));
    // Colour components run from 0 to 255 and are multiplied by the intensity of 2: 255 gives 2.0
    // and 128 gives 2 * 128 / 255 = 256 / 255. Alpha is scaled in the same way, hence the 2.0 at
    // the end.
    const vector4 expected(2.0f, 256.0f / 255.0f, 0.0f, 2.0f);
    for (bool playing : { false, true })
    {
        SCOPED_TRACE(playing ? "playing" : "paused");
        Ptr<Game::Entity> e = this->Sequence(playing ? "lit" : "still", doc, playing);
        auto* bar = BarOf<Sequencer::PointLightTrackBar>(e, 0);
        Graphics::LightEntity* light = bar->GetLightEntity();
        ASSERT_TRUE(light);
        EXPECT_TRUE(light->IsActive());
        // The light is in the level from loading on, but stays hidden until its bar has started.
        EXPECT_FALSE(light->GetVisible());
        if (!playing)
        {
            // shown as it stands: the static values once
            Seq(e)->SetPlaybackPosition(10.0f);
            // The sequence is not playing, so the bar is started and given its frame by hand
            // instead of through the manager.
            bar->OnStart();
            bar->OnFrame(10.0f);
        }
        else
        {
            this->Frame();
        }
        EXPECT_TRUE(light->GetVisible());
        EXPECT_TRUE(light->GetLight().GetDiffuse().isequal(expected, 1e-6f)) << light->GetLight().GetDiffuse().x;
        EXPECT_TRUE(light->GetLight().GetSpecular().isequal(expected, 1e-6f));
        EXPECT_TRUE(light->GetLight().GetCastShadows());
        EXPECT_FLOAT_EQ(7.0f, light->GetLight().GetRange());
        // Called directly in both passes, so the light must go dark through the bar alone and
        // without the sequence ending.
        bar->OnStop();
        EXPECT_FALSE(light->GetVisible());
    }
}

TEST_F(SeqBars, ALightUnderARotatedParentSitsAtItsMarker)
{
    // The parent turns by 90 degrees about z and lists track 1 as its child. The light's own
    // offset (1, 0, 0) becomes (0, 1, 0) under that turn, and the sequence at (10, 0, 0) moves it
    // to (10, 1, 0).
    std::string doc =
        Doc(true, Track(0, Bar("TransformTrackBar", 0, 100, Attr3("transform", Comp("rz", 90))), "1") +
                      Track(1, Bar("PointLightTrackBar", 0, 100,
                                   Attr3("lighttrans", Comp("tx", 1)) + Value("flicker", "true") + Comp("flickerintensity", 0.5f))));
    Ptr<Game::Entity> e = this->Sequence("turned", doc, true, vector3(10, 0, 0));
    // Frame() moves the GUI clock but not this one. The flicker needs a game time other than zero
    // for the check at the end of the test.
    this->game->UpdateTime(0.37);
    this->Frame();
    auto* bar = BarOf<Sequencer::PointLightTrackBar>(e, 1);
    const vector3 light = bar->GetLightEntity()->GetTransform().pos_component();
    const vector3 marker = bar->GetMarker()->GetTransform().pos_component();
    EXPECT_TRUE(light.isequal(vector3(10, 1, 0), 1e-5f)) << light.x << " " << light.y << " " << light.z;
    EXPECT_TRUE(marker.isequal(light, 1e-5f));
    // the flicker runs on the game clock
    EXPECT_NE(1.0f, bar->GetLightEntity()->GetIntensity());
}

//------------------------------------------------------------------------------
TEST_F(SeqBars, SoundNamesVolumesAndPlaces)
{
    struct Name
    {
        const char* value;
        const char* name;
    };
    // A name of exactly two parts loses the first; one or three parts stay as written. Empty parts
    // do not count, so "/a//b/" has two parts and gives "b".
    for (const Name& n : std::vector<Name>{ { "a/b", "b" }, { "a/b/c", "a/b/c" }, { "once", "once" }, { "/a//b/", "b" } })
        EXPECT_EQ(zString(n.name), Sequencer::PlaySoundTrackBar::SoundNameOf(n.value)) << n.value;

    std::string doc = Doc(true, Track(0, Bar("PlaySoundTrackBar", 0, 100, Value("soundname", "bank/loop"))) +
                                    Track(1, Bar("PlaySoundTrackBar", 0, 100,
                                                 Value("soundname", "loop") + Value("ambientsound", "false") +
                                                     "<Attribute name=\"volume\" value=\"50\" isAnimated=\"False\"/>" +
                                                     Attr3("soundpos", Comp("tx", 2)))) +
                                    Track(2, Bar("PlaySoundTrackBar", 0, 100, Value("soundname", "loop"), " mute=\"true\"")));
    Ptr<Game::Entity> e = this->Sequence("sounds", doc, true, vector3(0, 0, 3));
    auto* ambient = BarOf<Sequencer::PlaySoundTrackBar>(e, 0);
    auto* placed = BarOf<Sequencer::PlaySoundTrackBar>(e, 1);
    auto* muted = BarOf<Sequencer::PlaySoundTrackBar>(e, 2);
    // The muted bar gets its sound object as well, which is why three audio entities are counted.
    // Muting shows in that the sound does not start.
    ASSERT_TRUE(ambient->GetSound() && placed->GetSound() && muted->GetSound());
    EXPECT_EQ(zString("loop"), ambient->GetSound()->GetResourceName());
    EXPECT_EQ(3, this->sound->GetNumAudioEntities());
    this->Frame();
    // without "volume" one percent
    EXPECT_FLOAT_EQ(0.01f, ambient->GetSound()->GetVolume());
    EXPECT_TRUE(ambient->GetSound()->IsAmbient());
    EXPECT_TRUE(ambient->GetSound()->IsPlaying());
    // The document gives the volume in percent, so 50 becomes 0.5.
    EXPECT_FLOAT_EQ(0.5f, placed->GetSound()->GetVolume());
    EXPECT_FALSE(placed->GetSound()->IsAmbient());
    EXPECT_EQ(vector3(2, 0, 3), placed->GetSound()->GetTransform().pos_component());
    EXPECT_FALSE(muted->GetSound()->IsPlaying());

    // the bar's place follows the sequence while it plays
    Seq(e)->SetTransform(matrix44());
    this->Frame();
    EXPECT_EQ(vector3(2, 0, 0), placed->GetSound()->GetTransform().pos_component());

    // stopped at the end of the window, and gone from the audio server with the sequence
    this->Frame(4.0);
    // Two steps of 0.04 s and one of 4 s make frame 102, two past the end of the window.
    EXPECT_FALSE(placed->GetSound()->IsPlaying());
    e->OnDeactivate();
    EXPECT_EQ(0, this->sound->GetNumAudioEntities());
}

TEST_F(SeqBars, BadSoundAndCharacterDataIsAMessageAndTheBarDoesNothing)
{
    // says is a piece of the expected message, searched for in the printed text, so the rest of
    // the wording may change without touching the table.
    struct Case
    {
        const char* type;
        std::string attrs;
        const char* says;
    };
    // The rows cover names that are well formed but unknown, paths with ".." or a colon that must
    // be turned down, an object with two parts where three are needed, a resource that is no
    // character, and an animation the character lacks.
    const std::vector<Case> cases = {
        { "PlaySoundTrackBar", Value("soundname", "nosuchcue"), "no sound bank has" },
        { "PlaySoundTrackBar", Value("soundname", "a/../b"), "refused" },
        { "PlaySoundTrackBar", Value("soundname", "audio:x"), "refused" },
        { "CharacterTrackBar", Value("characterobject", "hero/set"), "not resource/set/animation" },
        { "CharacterTrackBar", Value("characterobject", "../hero/set/wave"), "refused" },
        { "CharacterTrackBar", Value("characterobject", "gfxlib:hero/set/wave"), "refused" },
        { "CharacterTrackBar", Value("characterobject", "statue/set/wave"), "does not load" },
        { "CharacterTrackBar", Value("characterobject", "hero/set/dance"), "has no animation 'dance'" },
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attrs);
        // The capture starts before the entity is made, since a message may come while the
        // document loads as well as in a later frame.
        FrameworkTest::PrintCapture out;
        Ptr<Game::Entity> e = this->Sequence("bad" + std::to_string(i++), Doc(true, Track(0, Bar(c.type, 0, 100, c.attrs))));
        ASSERT_TRUE(Seq(e));
        for (int f = 0; f < 3; f++)
            this->Frame();
        EXPECT_NE(std::string::npos, out.Text().find(c.says)) << out.Text();
        // A bar without usable data must not stop or block the sequence it belongs to.
        EXPECT_EQ(TrackSequencer::PLAYING, Seq(e)->GetState());
        // The row with the missing animation is left out of the IsValid() check: there the
        // character itself loads and just the clip is not found.
        if (std::string(c.type) == "PlaySoundTrackBar")
            EXPECT_EQ(nullptr, BarOf<Sequencer::PlaySoundTrackBar>(e, 0)->GetSound());
        else if (std::string(c.says).find("has no") == std::string::npos)
            EXPECT_FALSE(BarOf<Sequencer::CharacterTrackBar>(e, 0)->IsValid());
        e->OnDeactivate();
    }
}

//------------------------------------------------------------------------------
TEST_F(SeqBars, TheCharacterObjectNamesResourceSetAndAnimation)
{
    Ptr<Game::Entity> e = this->Sequence(
        "walker", Doc(true, Track(0, Bar("CharacterTrackBar", 10, 100,
                                         Value("characterobject", "hero/s/walk") + Attr3("graphicstrans", Comp("tx", 4)) +
                                             Value("forceVisible", "true")))));
    auto* bar = BarOf<Sequencer::CharacterTrackBar>(e, 0);
    // The first part of the object, "hero", gets "characters/" put in front of it to form the
    // resource name.
    EXPECT_EQ(zString("characters/hero"), bar->GetCharacterResource());
    EXPECT_EQ(zString("s"), bar->GetCharacterSet());
    EXPECT_EQ(zString("walk"), bar->GetAnimation());
    ASSERT_TRUE(bar->IsValid());
    Graphics::CharEntity* c = bar->GetGraphicsEntity();
    EXPECT_TRUE(c->IsActive());
    // The window begins at frame 10, so the character is loaded and active here but not shown yet.
    EXPECT_FALSE(c->GetVisible());
    EXPECT_TRUE(c->GetAlwaysVisible());
    this->Frame(0.6); // frame 15
    EXPECT_TRUE(c->GetVisible());
    EXPECT_EQ(vector3(4, 0, 0), c->GetTransform().pos_component());
    // The clip's time counts from the start of the bar: (15 - 10) / 25 = 0.2 s.
    EXPECT_NEAR(0.2f, Clip(c, "walk").fixedTime, 1e-4);
    EXPECT_FLOAT_EQ(1.0f, Clip(c, "walk").fadeTargetWeight);
    // In total 4.6 s, which is frame 115 and beyond the end at 100.
    this->Frame(4.0);
    EXPECT_FALSE(c->GetVisible());
}

TEST_F(SeqBars, FadeInBlendsFromTheBarBefore)
{
    struct Case
    {
        const char* name;
        const char* before;  // the preceding bar's characterobject
        int fadein;
        float walk;          // target weight of this bar's "walk" at frame 15
        float otherTime;     // fixed time of the preceding clip on this character (0: untouched)
        float otherWeight;   // its target weight when it fades
    };
    const std::vector<Case> cases = {
        // no fade-in: full weight at once, a different animation before is set to 0 at this bar's time
        { "cut", "hero/s/wave", 0, 1.0f, 0.2f, 1.0f },
        // half-way through a fade of ten frames: the preceding clip at its own time 15/25
        { "fade", "hero/s/wave", 10, 0.5f, 0.6f, 0.5f },
        // the same animation: nothing more is set for the bar before once faded in
        { "same", "hero/s/walk", 0, 1.0f, 0.0f, 1.0f },
        // another character: no blending
        { "other", "other/s/wave", 10, 0.5f, 0.0f, 1.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two bars touch at frame 10. At frame 15 the second is five frames in, which is half
        // of a ten-frame fade.
        std::string doc = Doc(true, Track(0, Bar("CharacterTrackBar", 0, 10, Value("characterobject", c.before)) +
                                                 Bar("CharacterTrackBar", 10, 100,
                                                     Value("characterobject", "hero/s/walk") +
                                                         Value("fadein", std::to_string(c.fadein)))));
        Ptr<Game::Entity> e = this->Sequence(c.name, doc);
        auto* before = BarOf<Sequencer::CharacterTrackBar>(e, 0, 0);
        auto* bar = BarOf<Sequencer::CharacterTrackBar>(e, 0, 1);
        this->Frame(0.6);
        Graphics::CharEntity* ch = bar->GetGraphicsEntity();
        EXPECT_FALSE(before->GetGraphicsEntity()->GetVisible());
        // The bar before counts as preceding when both show the same character. For "other" there
        // is none, yet this bar's own weight still rises with its fade-in.
        EXPECT_EQ(std::string(c.name) == std::string("other") ? nullptr : before, bar->GetPrecedingBar());
        EXPECT_NEAR(c.walk, Clip(ch, "walk").fadeTargetWeight, 1e-4);
        EXPECT_NEAR(0.2f, Clip(ch, "walk").fixedTime, 1e-4); // (15 - 10) / 25
        // In the "same" row both bars use "walk", so there is no separate clip of the bar before
        // to look at.
        if (std::string(c.name) != "same")
        {
            EXPECT_NEAR(c.otherTime, Clip(ch, "wave").fixedTime, 1e-4);
            // The weight is compared just for the row that fades. A table value of 1.0 means it is
            // not checked.
            if (c.otherTime > 0.0f && c.otherWeight < 1.0f)
                EXPECT_NEAR(c.otherWeight, Clip(ch, "wave").fadeTargetWeight, 1e-4);
        }
        e->OnDeactivate();
    }
}

TEST_F(SeqBars, AnimSpeedScalesTimeAndOffsetAlike)
{
    for (int speed : { 100, 50 })
    {
        SCOPED_TRACE(speed);
        // animOffset is given in frames and animSpeed in percent.
        std::string doc = Doc(true, Track(0, Bar("CharacterTrackBar", 0, 100,
                                                 Value("characterobject", "hero/s/walk") + Value("animOffset", "10") +
                                                     Value("animSpeed", std::to_string(speed)))));
        Ptr<Game::Entity> e = this->Sequence("speed" + std::to_string(speed), doc);
        this->Frame(1.0); // frame 25: one second plus an offset of 0.4 s
        Graphics::CharEntity* ch = BarOf<Sequencer::CharacterTrackBar>(e, 0)->GetGraphicsEntity();
        // At full speed (25 + 10) / 25 = 1.4 s, at half speed 0.7 s. If the speed left the offset
        // alone, the second value would be 0.5 + 0.4 = 0.9.
        EXPECT_NEAR(1.4f * speed / 100.0f, Clip(ch, "walk").fixedTime, 1e-4);
        e->OnDeactivate();
    }
}

TEST_F(SeqBars, ARepeatedSelectionBlendsFromTheBarThatEndsIt)
{
    // The selection from 0 to 40 covers both bars. With numOfRepeats at 0 the sequence still goes
    // round, as the second pass below needs.
    std::string doc = Doc(false, Track(0, Bar("CharacterTrackBar", 0, 20, Value("characterobject", "hero/s/walk") +
                                                                            Value("fadein", "10")) +
                                              Bar("CharacterTrackBar", 20, 40, Value("characterobject", "hero/s/wave"))),
                          " repeat=\"true\" selectionStart=\"0\" selectionEnd=\"40\" numOfRepeats=\"0\"");
    Ptr<Game::Entity> e = this->Sequence("loop", doc);
    // The document is not a cut-scene, unlike the others in these tests, and its entity is told by
    // hand that it has become active.
    e->OnGainActivity();
    auto* first = BarOf<Sequencer::CharacterTrackBar>(e, 0, 0);
    auto* last = BarOf<Sequencer::CharacterTrackBar>(e, 0, 1);
    this->Frame(0.5);
    // from the first pass on, the bar at the selection's start follows the one that ends it
    EXPECT_EQ(last, first->GetPrecedingBar());
    this->Frame(0.5);
    // The time adds up to 1.8 s, frame 45. The five frames beyond the selection are dropped and
    // not carried over, so the next 0.2 s lead to frame 5.
    this->Frame(0.8); // past the selection: back to its start
    this->Frame(0.2); // frame 5 of the second pass
    ASSERT_EQ(last, first->GetPrecedingBar());
    Graphics::CharEntity* ch = first->GetGraphicsEntity();
    // Five frames into a fade of ten, so the weight is 0.5 and the preceding clip holds the other
    // half.
    EXPECT_NEAR(0.5f, Clip(ch, "walk").fadeTargetWeight, 1e-4);
    // the bar before runs on at its wrapped time: (5 - 0 + 40 - 20) / 25
    EXPECT_NEAR(1.0f, Clip(ch, "wave").fixedTime, 1e-4);
    EXPECT_NEAR(0.5f, Clip(ch, "wave").fadeTargetWeight, 1e-4);
}

TEST_F(SeqBars, AttachmentsHangOnTheirJointWithinTheirWindow)
{
    Ptr<Game::Entity> e = this->Sequence(
        "hang", Doc(true, Track(0, Bar("CharacterTrackBar", 0, 100, Value("characterobject", "hero/s/walk")))));
    auto* bar = BarOf<Sequencer::CharacterTrackBar>(e, 0);
    Sequencer::CharacterBaseTrackBar::Attachment a;
    // The guid is the attachment's identity: adding, asking and removing all go by it.
    a.guid = zGuid::FromString("5e9a3c10-7b2d-4f61-8c0e-0000000000a1");
    a.entity = Graphics::Entity::Create();
    a.entity->SetResourceName("dummies/dummy_camera");
    a.jointName = "top";
    a.startFrame = 10;
    a.endFrame = 20;
    // The return value tells whether the guid was already there, so false is the answer for a new
    // attachment. The second call adds no duplicate, as the count of 1 at frame 15 confirms.
    EXPECT_FALSE(bar->AddAttachment(a));
    EXPECT_TRUE(bar->AddAttachment(a)); // known by its guid
    EXPECT_TRUE(bar->HasAttachment(a.guid));

    this->Frame(0.2); // frame 5: waiting
    EXPECT_EQ(0, bar->GetNumActiveAttachments());
    EXPECT_FALSE(a.entity->IsActive());
    this->Frame(0.4); // frame 15: on the joint one up, in the level
    EXPECT_EQ(1, bar->GetNumActiveAttachments());
    EXPECT_TRUE(a.entity->IsActive());
    EXPECT_TRUE(a.entity->GetVisible());
    // The character stands at the origin and "top" is one unit above it, so the attached entity
    // takes the height of the joint.
    EXPECT_NEAR(1.0f, a.entity->GetTransform().pos_component().y, 1e-4);
    this->Frame(0.4); // frame 25: off again, waiting for a later pass
    EXPECT_EQ(0, bar->GetNumActiveAttachments());
    EXPECT_FALSE(a.entity->IsActive());
    EXPECT_TRUE(bar->HasAttachment(a.guid));
    // Leaving the window merely detaches the entity. The attachment stays known to the bar until
    // it is removed here.
    bar->RemoveAttachment(a.guid);
    EXPECT_FALSE(bar->HasAttachment(a.guid));
}

TEST_F(SeqBars, AShakeBarShakesTheCutsceneCameraUntilItEnds)
{
    Ptr<Game::Entity> cam = this->Camera();
    // The shake runs for 25 frames, one second, at the origin. The camera is placed 10 units away,
    // well within the range of 50.
    std::string doc = Doc(true, Track(0, Bar("CameraTrackBar", 0, 300, Attr3("cameratrans", Comp("tz", 10)))) +
                                    Track(1, Bar("CameraShakeTrackBar", 0, 25, Value("range", "50"))));
    Ptr<Game::Entity> e = this->Sequence("quake", doc);
    // Fixes the start of the shake at 5.0 on the effects clock before the frame that starts the
    // bar, so it ends at 6.0.
    this->Effects(5.0);
    this->Frame();
    ASSERT_EQ(cam.get(), this->focus->GetCameraFocusEntity());
    matrix44 still;
    still.set_translation(vector3(0, 0, 10));
    // while the shake plays the level's camera leaves the pose the bar gives
    this->Effects(5.2);
    // The shake is applied when the camera entity renders, so OnRender() has to follow each change
    // of the effects clock before the level's camera is read.
    cam->OnRender();
    const matrix44 shaken = this->level->GetCamera()->GetTransform();
    EXPECT_FALSE(shaken.isequal(still, 1e-3f));
    // The largest possible offset is the length of the amplitudes: the square root of 0.25 + 0.25
    // + 0.0625, which is 0.75.
    EXPECT_LE((shaken.pos_component() - vector3(0, 0, 10)).len(), vector3(0.5f, 0.5f, 0.25f).len());
    // once it has ended the pose is exact again
    this->Effects(6.1);
    cam->OnRender();
    // The tolerance of zero demands that nothing of the shake stays behind in the camera's
    // transform.
    EXPECT_TRUE(this->level->GetCamera()->GetTransform().isequal(still, 0.0f));
}

}  // namespace sequencerbars_test
