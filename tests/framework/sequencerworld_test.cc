//------------------------------------------------------------------------------
//  Sequences in the world: the sequencer manager's pools and cut-scene
//  camera, the sequencer and camera properties, and the graphics-object,
//  transform, camera and debug-text bars, over a graphics level that keeps
//  its entities and a render server that records what it draws.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/ztransformnode.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/message/cameramessages.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/properties/transformableproperty.h"
#include "framework/sequencer/graphicsobjecttrackbar.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/sequencerproperty.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/transformtrackbar.h"
#include "framework/util/gfxlevel.h"
#include "printcapture.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace sequencerworld_test
{

namespace
{
using Sequencer::TrackSequencer;

// Builds an attribute element around nested component elements, such as the tx, ty, tz or rz parts
// made by Comp. Name and content are pasted in as they are, without XML escaping, so callers must
// pass text that is valid inside XML.
std::string
Attr3(const char* name, const std::string& comps)
{
    return std::string("<Attribute name=\"") + name + "\">" + comps + "</Attribute>";
}

// Writes a component with one constant value, marked as not animated. std::to_string prints a
// float with six decimals, so Comp("tz", 10) holds value="10.000000".
std::string
Comp(const char* name, float value)
{
    return std::string("<Attribute name=\"") + name + "\" value=\"" + std::to_string(value) + "\" isAnimated=\"False\"/>";
}

// The start and end are frame numbers, not seconds. The tests count 25 frames to a second of GUI
// time, so a bar from 10 to 20 covers 0.4 to 0.8 seconds.
std::string
Bar(const char* type, int start, int end, const std::string& attrs, const char* name = "")
{
    return std::string("<TrackBar type=\"") + type + "\" name=\"" + name + "\" startFrame=\"" + std::to_string(start) +
           "\" endFrame=\"" + std::to_string(end) + "\">" + attrs + "</TrackBar>";
}

// The childs attribute names the id of the track nested under this one and is left out when the
// argument is empty. Track(0, bars, "1") thus makes track 1 a child of track 0.
std::string
Track(int id, const std::string& bars, const std::string& childs = "")
{
    return "<Track id=\"" + std::to_string(id) + "\"" + (childs.empty() ? "" : " childs=\"" + childs + "\"") + ">" + bars +
           "</Track>";
}

// Wraps the tracks into a complete sequence document. The cutscene flag decides how the manager
// treats it: the tests see cut-scenes run at once, while in-game sequences wait until their entity
// gains activity. An empty track string is allowed, and such a sequence then runs on playLength
// alone.
std::string
Doc(bool cutscene, const std::string& tracks, int playLength = 300)
{
    return std::string("<TrackEditor><GlobalParameter isCutscene=\"") + (cutscene ? "true" : "false") +
           "\" playLength=\"" + std::to_string(playLength) + "\"/><TrackList>" + tracks + "</TrackList></TrackEditor>";
}

// Fixture that builds a small world by hand: kernel servers, recording graphics server, graphics
// level, time source and managers. Tests get entities from Sequence and Camera and then step the
// world with Frame. Since nothing runs by itself, a test decides exactly which frame a sequence is
// on.
class SeqWorld : public TestSupport::KernelFixture
{
protected:
    // The order matters: the base class provides the kernel and file servers used here, the
    // graphics server is installed before the graphics classes are created, and the managers come
    // last because they work on top of the rest.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("export", this->dir.string().c_str());
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->graphics = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        Util::GfxLevel::Set(this->level);
        // the graphics the bars show, in the resource pool as a loaded level has them
        for (const char* path : { "/res/gfx/props/crate", "/res/gfx/props/crate/model", "/res/gfx/dummies/dummy_point_light",
                                  "/res/gfx/dummies/dummy_point_light/model" })
        {
            this->ks->New("ztransformnode", path);
        }
        this->gui = Game::GuiTimeSource::Create();
        this->entities = Managers::EntityManager::Create();
        this->focus = Managers::FocusManager::Create();
        this->focus->OnActivate();
        this->mgr = Managers::SequencerManager::Create();
        this->mgr->OnActivate();
    }
    // Takes the world down roughly in reverse. Entities go first, while the sequencer manager, the
    // focus manager and the level they may still refer to exist. The base class goes last because
    // it owns the kernel the rest was built on.
    void TearDown() override
    {
        for (const Ptr<Game::Entity>& e : this->made)
        {
            // A test may have deactivated an entity itself, so the state is checked to keep
            // OnDeactivate from running twice.
            if (e->IsActive())
            {
                e->OnDeactivate();
            }
        }
        this->made.clear();
        // PoolsFollowActivityAndDeactivationDiscardsThem deactivates the manager in its body, so
        // it can already be inactive here.
        if (this->mgr->IsActive())
        {
            this->mgr->OnDeactivate();
        }
        this->mgr = 0;
        this->focus->OnDeactivate();
        this->focus = 0;
        this->entities = 0;
        this->gui = 0;
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        this->resources->Close();
        this->resources = 0;
        this->graphics = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// an entity over a one-row table of its own, activated and started
    Ptr<Game::Entity> Make(std::initializer_list<const Attr::AttributeDefinition*> columns,
                           std::initializer_list<Ptr<Game::Property>> props, const vector3& at = vector3())
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        t->AddColumn(Attr::EntityTriggerRadius);
        for (const Attr::AttributeDefinition* d : columns)
        {
            t->AddColumn(*d);
        }
        t->EndAddColumns();
        const int row = t->AddRow();
        matrix44 m;
        m.set_translation(at);
        // The position goes into the table row here and into the entity itself below, so both
        // agree whichever one is read.
        t->SetMatrix44(Attr::Transform, row, m);
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Thing");
        e->SetEntityPool(Game::Entity::LivePool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        e->SetTransform(m);
        for (const Ptr<Game::Property>& p : props)
        {
            e->AttachProperty(p);
        }
        // Keeps a reference so TearDown can deactivate the entity. It is returned without being
        // started, which lets the caller fill in attributes before calling Start.
        this->made.push_back(e);
        return e;
    }
    static void Start(Game::Entity* e)
    {
        e->OnActivate();
        e->OnStart();
    }
    /// an entity playing a sequence file written for it
    Ptr<Game::Entity> Sequence(const std::string& name, const std::string& doc, bool playing, const vector3& at = vector3(),
                               float frame = 0.0f)
    {
        // With an empty document no file is written. That lets a test load a file from an earlier
        // call again, as the "save" sequence does, or try a name that has no file of its own.
        if (!doc.empty())
        {
            this->Write("sequences/" + name + ".xml", doc);
        }
        Ptr<Game::Entity> e = this->Make({ &Attr::SequencerFileName, &Attr::SequenceIsPlaying, &Attr::CurrentSeqFrame },
                                         { Properties::SequencerProperty::Create() }, at);
        // The attributes must be in place before Start, because activating and starting the entity
        // is what makes the sequencer property act on them.
        e->SetString(Attr::SequencerFileName, name.c_str());
        e->SetBool(Attr::SequenceIsPlaying, playing);
        e->SetFloat(Attr::CurrentSeqFrame, frame);
        Start(e);
        return e;
    }
    // Expects an entity made by Sequence: the property is cast without a check. The result is null
    // when the property has no sequencer, as with a refused name, so tests that depend on it
    // assert it first. The pointer is borrowed and must not outlive the sequencer.
    static TrackSequencer* Seq(Game::Entity* e)
    {
        return static_cast<Properties::SequencerProperty*>(e->FindProperty(Properties::SequencerProperty::RTTI))->GetSequencer();
    }
    /// the cut-scene camera entity, as the level's blueprint makes it
    Ptr<Game::Entity> Camera()
    {
        Ptr<Game::Entity> cam = this->Make({ &Attr::CameraFocus, &Attr::InputFocus },
                                           { Properties::TransformableProperty::Create(), Properties::InputProperty::Create(),
                                             Properties::SequencerCameraProperty::Create() });
        Start(cam);
        // The manager has to be told which entity is the cut-scene camera. A test that skips
        // Camera() therefore runs in a level without one.
        this->mgr->SetCutsceneCameraEntity(cam);
        return cam;
    }
    /// GUI time forward by seconds, then the manager's frame
    void Frame(double seconds = 0.04)
    {
        this->gui->UpdateTime(seconds);
        this->mgr->OnBeginFrame();
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::Level> level;
    Ptr<Game::GuiTimeSource> gui;
    Ptr<Managers::EntityManager> entities;
    Ptr<Managers::FocusManager> focus;
    Ptr<Managers::SequencerManager> mgr;
    // Holds the entities in creation order, which is also the order in which TearDown deactivates
    // them.
    std::vector<Ptr<Game::Entity>> made;
};

// A camera track that puts the camera at z 10 relative to the sequence for frames 0 to 100. Tests
// add the position of the sequence entity to it.
const std::string CameraAt10 =
    Track(0, Bar("CameraTrackBar", 0, 100, Attr3("cameratrans", Comp("tz", 10))));
} // namespace

//------------------------------------------------------------------------------
TEST_F(SeqWorld, TheAngleOfViewNarrowsAboveAnAspectOfOneAndAHalf)
{
    struct Case
    {
        int w, h;
        float degrees;
    };
    // 1920x1080 has an aspect of about 1.78, so 60 degrees shrink to 45, three quarters. 1024x768
    // is about 1.33 and keeps 60. 1500x1000 is exactly 1.5 and also keeps 60, which pins the limit
    // as exclusive.
    for (const Case& c : std::vector<Case>{ { 1920, 1080, 45.0f }, { 1024, 768, 60.0f }, { 1500, 1000, 60.0f } })
    {
        EXPECT_NEAR(c.degrees * 3.1415927f / 180.0f, Message::SetCameraAngleOfView::EffectiveAngleOfView(60.0f, c.w, c.h), 1e-6)
            << c.w << "x" << c.h;
    }
    // The angle goes in as degrees and comes out as radians: 45 * pi / 180 = 0.7853982.
    EXPECT_FLOAT_EQ(0.7853982f, Message::SetCameraAngleOfView::EffectiveAngleOfView(60.0f, 1920, 1080));

    // through the camera property onto the level's camera
    zDisplayMode2 mode = this->gfx->GetDisplayMode();
    // The current mode is read, changed and set again, so its other settings stay as they were.
    mode.SetWidth(1920);
    mode.SetHeight(1080);
    this->gfx->SetDisplayMode(mode);
    Ptr<Game::Entity> cam = this->Camera();
    Ptr<Message::SetCameraAngleOfView> aov = Message::SetCameraAngleOfView::Create();
    aov->SetAngleOfView(60.0f);
    cam->SendSync(aov);
    // The camera description reports degrees again, so the expected value is 45 and not 0.785.
    EXPECT_NEAR(45.0f, this->level->GetCamera()->GetCameraDesc().GetAngleOfView(), 1e-3);
}

// Guards against the entity's transform being multiplied in twice on the way from the sequence to
// the camera.
TEST_F(SeqWorld, TheSequenceTransformIsAppliedOnce)
{
    Ptr<Game::Entity> cam = this->Camera();
    Ptr<Game::Entity> e = this->Sequence("cam", Doc(true, CameraAt10), true, vector3(10, 0, 0));
    ASSERT_TRUE(Seq(e));
    this->Frame();
    // The entity stands at x 10 and the bar adds z 10. Applying the entity's transform a second
    // time would give x 20.
    EXPECT_EQ(vector3(10, 0, 10), cam->GetTransform().pos_component());
    EXPECT_TRUE(this->mgr->HoldsCutsceneCamera(Seq(e)));
    // Taking the cut-scene camera also moves the camera focus to its entity, and the level camera
    // follows the focused entity.
    EXPECT_EQ(cam.get(), this->focus->GetCameraFocusEntity());
    // the level camera follows the focused camera entity
    cam->OnRender();
    EXPECT_EQ(vector3(10, 0, 10), this->level->GetCamera()->GetTransform().pos_component());
}

// The order of the matrices shows in the result because a rotation sits between two moves.
// Composed the other way round, the origin would go to (1, 0, 0), turn to (0, 1, 0) and end at (0,
// 3, 0).
TEST_F(SeqWorld, NestedTransformBarsComposeInnermostFirst)
{
    // track 0 moves by x 1, track 1 turns 90 degrees about z, track 2 lifts by y 2; track 3 holds the object
    std::string doc = Doc(true, Track(0, Bar("TransformTrackBar", 0, 100, Attr3("transform", Comp("tx", 1))), "1") +
                                    Track(1, Bar("TransformTrackBar", 0, 100, Attr3("transform", Comp("rz", 90))), "2") +
                                    Track(2, Bar("TransformTrackBar", 0, 100, Attr3("transform", Comp("ty", 2))), "3") +
                                    Track(3, Bar("GraphicsObjectTrackBar", 0, 100,
                                                 "<Attribute name=\"graphicsname\" value=\"props/crate\"/>")));
    Ptr<Game::Entity> e = this->Sequence("nest", doc, true);
    ASSERT_TRUE(Seq(e));
    this->Frame();
    Ptr<Sequencer::TrackBar> object = Seq(e)->FindTrack(3)->GetTrackBarAt(0);
    Graphics::Entity* g = static_cast<Sequencer::GraphicsObjectTrackBar*>(object.get())->GetGraphicsEntity();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->GetVisible());
    // local3 × local2 × local1: (0, 2, 0) turned to (-2, 0, 0), then moved to (-1, 0, 0)
    vector3 p = g->GetTransform().pos_component();
    EXPECT_NEAR(-1.0f, p.x, 1e-5);
    EXPECT_NEAR(0.0f, p.y, 1e-5);

    // a stopped transform bar leaves its children at the identity, not at the sequence's transform
    Ptr<Sequencer::TransformTrackBar> outer = (Sequencer::TransformTrackBar*)Seq(e)->FindTrack(0)->GetTrackBarAt(0).get();
    EXPECT_EQ(1, outer->GetChildBars().Size());
    outer->OnStop();
    // A tolerance of zero demands the exact identity, so a leftover of the outer bar's move by x 1
    // would fail here.
    EXPECT_TRUE(Seq(e)->FindTrack(1)->GetTrackBarAt(0)->GetParentTransform().isequal(matrix44(), 0.0f));
}

// Follows one graphics entity from before its window, through it, to an abort. It is created with
// the sequence and then shown or hidden, not created when its bar begins.
TEST_F(SeqWorld, GraphicsObjectsWaitHiddenAndHideWhenAborted)
{
    std::string obj = "<Attribute name=\"graphicsname\" value=\"props/crate\"/>" +
                      Attr3("graphicstrans", Comp("tx", 3)) + "<Attribute name=\"forceVisible\" value=\"true\"/>";
    Ptr<Game::Entity> e = this->Sequence("obj", Doc(true, Track(0, Bar("GraphicsObjectTrackBar", 10, 20, obj))), true,
                                         vector3(0, 0, 5));
    Sequencer::GraphicsObjectTrackBar* bar =
        static_cast<Sequencer::GraphicsObjectTrackBar*>(Seq(e)->FindTrack(0)->GetTrackBarAt(0).get());
    // The entity is there before the manager has run a single frame. The pointer belongs to the
    // bar, which the sequence of e keeps alive for the rest of the test.
    Graphics::Entity* g = bar->GetGraphicsEntity();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->IsActive()); // in the level
    EXPECT_FALSE(g->GetVisible());
    // forceVisible sets the always-visible flag, which is separate from GetVisible: the entity is
    // still hidden while its bar waits.
    EXPECT_TRUE(g->GetAlwaysVisible());
    EXPECT_EQ(vector3(3, 0, 5), g->GetTransform().pos_component()); // frame 0 × sequence transform
    this->Frame(0.2); // frame 5: not yet
    EXPECT_FALSE(g->GetVisible());
    // 0.4 seconds add 10 frames to the 5 already played, which lands at 15, inside the window of
    // 10 to 20.
    this->Frame(0.4); // frame 15
    EXPECT_TRUE(g->GetVisible());
    Ptr<Message::SequencerAbort> abort = Message::SequencerAbort::Create();
    e->SendSync(abort);
    EXPECT_FALSE(g->GetVisible());
    // An abort at frame 15 finishes the bar although its end frame 20 was not reached.
    EXPECT_TRUE(bar->IsFinished());

    // a bar without a graphics name shows nothing and runs
    Ptr<Game::Entity> none = this->Sequence("none", Doc(true, Track(0, Bar("GraphicsObjectTrackBar", 0, 20, ""))), true);
    EXPECT_EQ(nullptr, static_cast<Sequencer::GraphicsObjectTrackBar*>(Seq(none)->FindTrack(0)->GetTrackBarAt(0).get())
                           ->GetGraphicsEntity());
    this->Frame();
}

// The C++ literal "\\n" puts a backslash and an n into the XML, not a line break. The bar has to
// turn these two characters into a real newline before drawing.
TEST_F(SeqWorld, DebugTextIsDrawnOnTwoLines)
{
    ASSERT_TRUE(this->mgr->GetDebugTextFont());
    Ptr<Game::Entity> e = this->Sequence(
        "text", Doc(true, Track(0, Bar("DebugTextTrackBar", 0, 50, "<Attribute name=\"debugtext\" value=\"hello\\nworld\"/>"))),
        true);
    // Drops whatever was recorded while the world and the sequence were set up, so the count below
    // covers just the two frames.
    this->gfx->calls.clear();
    this->Frame();
    this->Frame();
    int drawn = 0;
    for (const std::string& c : this->gfx->calls)
    {
        // The comparison is exact, so the text must arrive as one DrawText call with the newline
        // in it; two calls of one line each would count as zero.
        drawn += (c == "DrawText hello\nworld") ? 1 : 0;
    }
    EXPECT_EQ(2, drawn); // every frame of the window
}

//------------------------------------------------------------------------------
TEST_F(SeqWorld, PoolsFollowActivityAndDeactivationDiscardsThem)
{
    std::string doc = Doc(false, Track(0, Bar("TrackBar", 0, 200, "")));
    std::vector<Ptr<Game::Entity>> seqs;
    for (int i = 0; i < 5; i++)
    {
        seqs.push_back(this->Sequence("s" + std::to_string(i), doc, true));
    }
    // All five sequences are set to play, yet they start in the inactive pool because their
    // entities have not gained activity.
    EXPECT_EQ(5, this->mgr->GetInactivePool().Size());
    seqs[0]->OnGainActivity();
    seqs[1]->OnGainActivity();
    EXPECT_EQ(2, this->mgr->GetActivePool().Size());
    EXPECT_EQ(3, this->mgr->GetInactivePool().Size());

    // a new in-game sequence is not updated until its entity gains activity
    this->Frame(1.0);
    // One second is 25 frames for the active sequence, while the third, still inactive, stays at
    // 0.
    EXPECT_FLOAT_EQ(25.0f, Seq(seqs[0])->GetPlaybackPosition());
    EXPECT_FLOAT_EQ(0.0f, Seq(seqs[2])->GetPlaybackPosition());

    // losing activity pauses, gaining it resumes at the same frame
    seqs[0]->OnLoseActivity();
    EXPECT_EQ(TrackSequencer::PAUSED, Seq(seqs[0])->GetState());
    // Two seconds would be 50 frames. They pass while the sequence is paused and must not be made
    // up for later.
    this->Frame(2.0);
    seqs[0]->OnGainActivity();
    // A frame with no time in it lets the manager run without moving playback, so any position
    // other than 25 would come from the pause.
    this->Frame(0.0);
    EXPECT_FLOAT_EQ(25.0f, Seq(seqs[0])->GetPlaybackPosition());
    EXPECT_EQ(TrackSequencer::PLAYING, Seq(seqs[0])->GetState());

    // These counted pointers keep the sequencers alive after the manager has let go of them, so
    // IsSetup can still be asked below.
    std::vector<Ptr<TrackSequencer>> all;
    for (const Ptr<Game::Entity>& e : seqs)
    {
        all.push_back(Seq(e));
    }
    this->mgr->OnDeactivate();
    EXPECT_TRUE(this->mgr->GetActivePool().IsEmpty());
    EXPECT_TRUE(this->mgr->GetInactivePool().IsEmpty());
    for (const Ptr<TrackSequencer>& s : all)
    {
        EXPECT_FALSE(s->IsSetup());
    }
}

// The cut-scene must be taken out in the same update that carries it past its end. If it lingered
// for one more frame, IsCutscenePlaying would still answer true after the last one.
TEST_F(SeqWorld, CutscenePlayingEndsWithTheFrameOfTheLastCutscene)
{
    // The document has no tracks, so its play length of 10 frames alone ends it.
    Ptr<Game::Entity> e = this->Sequence("short", Doc(true, "", 10), true);
    this->Frame(0.2);
    EXPECT_TRUE(this->mgr->IsCutscenePlaying());
    this->Frame(0.3); // frame 12.5: past the end in this update
    EXPECT_FALSE(this->mgr->IsCutscenePlaying());
    EXPECT_EQ(TrackSequencer::STOPPED, Seq(e)->GetState());
}

// Both camera bars cover frames 0 to 100, so the two sequences compete for the camera in every
// frame after the second one starts.
TEST_F(SeqWorld, TheFirstHolderKeepsTheCamera)
{
    Ptr<Game::Entity> cam = this->Camera();
    FrameworkTest::PrintCapture out;
    Ptr<Game::Entity> first = this->Sequence("first", Doc(true, CameraAt10), true);
    // This frame lets the first sequence take the camera before the second exists, so the order of
    // the holders is certain.
    this->Frame();
    Ptr<Game::Entity> second = this->Sequence(
        "second", Doc(true, Track(0, Bar("CameraTrackBar", 0, 100, Attr3("cameratrans", Comp("tx", 99))))), true);
    for (int i = 0; i < 5; i++)
    {
        this->Frame();
    }
    EXPECT_TRUE(this->mgr->HoldsCutsceneCamera(Seq(first)));
    // Had the second sequence taken over, the camera would stand at (99, 0, 0).
    EXPECT_EQ(vector3(0, 0, 10), cam->GetTransform().pos_component());
    const std::string& text = out.Text();
    size_t at = text.find("already in use");
    EXPECT_NE(std::string::npos, at) << text;
    // The search from the front and the search from the back meet at the same place only if the
    // message was printed once, although the second sequence was turned away in five frames.
    EXPECT_EQ(at, text.rfind("already in use")) << "one line per sequence: " << text;
}

// Camera() is left out here, so the manager has no camera entity to hand over. The sequence still
// runs for four frames and the complaint appears once, not per frame.
TEST_F(SeqWorld, ALevelWithoutTheCameraSaysSoOnce)
{
    FrameworkTest::PrintCapture out;
    Ptr<Game::Entity> e = this->Sequence("cam", Doc(true, CameraAt10), true);
    for (int i = 0; i < 4; i++)
    {
        this->Frame();
    }
    EXPECT_FALSE(this->mgr->IsCutsceneCameraInUse());
    size_t at = out.Text().find("no \"SequencerCamera\" camera");
    EXPECT_NE(std::string::npos, at) << out.Text();
    EXPECT_EQ(at, out.Text().rfind("no \"SequencerCamera\" camera"));
}

//------------------------------------------------------------------------------
TEST_F(SeqWorld, InGameSequencesSaveTheirFrameAndWaitForActivity)
{
    std::string doc = Doc(false, Track(0, Bar("TrackBar", 0, 200, "")));
    Ptr<Game::Entity> e = this->Sequence("save", doc, true);
    EXPECT_EQ(TrackSequencer::PLAYING, Seq(e)->GetState());
    EXPECT_EQ(1, this->mgr->GetInactivePool().Size());
    // Three seconds would be 75 frames. If they were counted, the position checked after the next
    // step would be 115 instead of 40.
    this->Frame(3.0); // not updated while inactive
    EXPECT_FLOAT_EQ(0.0f, Seq(e)->GetPlaybackPosition());
    e->OnGainActivity();
    // 1.6 seconds at 25 frames a second are 40 frames.
    this->Frame(1.6);
    EXPECT_FLOAT_EQ(40.0f, Seq(e)->GetPlaybackPosition()); // the time spent waiting is not skipped

    // saved while paused: not playing, at its frame
    e->OnLoseActivity();
    // Saving writes the state into the entity's attributes, which are then handed to a second
    // entity the way a loaded game would.
    e->OnSave();
    EXPECT_FALSE(e->GetBool(Attr::SequenceIsPlaying));
    EXPECT_FLOAT_EQ(40.0f, e->GetFloat(Attr::CurrentSeqFrame));
    // The empty document makes this entity read the "save" file written above. It starts at frame
    // 40 without playing.
    Ptr<Game::Entity> loaded = this->Sequence("save", "", false, vector3(), e->GetFloat(Attr::CurrentSeqFrame));
    EXPECT_NE(TrackSequencer::PLAYING, Seq(loaded)->GetState());
    EXPECT_FLOAT_EQ(40.0f, Seq(loaded)->GetPlaybackPosition());

    // a saved frame beyond the play length is brought back into it
    Ptr<Game::Entity> far = this->Sequence("save", "", false, vector3(), 5000.0f);
    // 5000 is cut to 301, one frame past the play length of 300, so the sequence counts as being
    // at its end.
    EXPECT_FLOAT_EQ(301.0f, Seq(far)->GetPlaybackPosition());
}

// Asking can change the sequence: where the answer true causes a rewind, the next question gets
// false. Callers must not ask twice and expect the same answer.
TEST_F(SeqWorld, HasEndedAnswersForSequencesAtTheirEnd)
{
    // Sends a new message per question, so no answer is left over from an earlier one. SendSync
    // returns after the message is handled, which makes the result readable at once.
    auto ended = [](Game::Entity* e) {
        Ptr<Message::SequencerHasEnded> m = Message::SequencerHasEnded::Create();
        e->SendSync(m);
        return m->GetEnded();
    };
    // a cut-scene at its end: true once, the Stop that follows rewinds it
    Ptr<Game::Entity> cut = this->Sequence("cut", Doc(true, "", 10), true);
    this->Frame(0.5);
    EXPECT_TRUE(ended(cut));
    EXPECT_FALSE(ended(cut));

    // an in-game sequence that played to its end: true until it plays again
    Ptr<Game::Entity> game = this->Sequence("game", Doc(false, "", 10), true);
    // Without activity an in-game sequence is not updated and would never reach its end.
    game->OnGainActivity();
    this->Frame(0.3);
    // The first step ends at frame 7.5, the second at 15, past the length of 10.
    this->Frame(0.3);
    EXPECT_EQ(TrackSequencer::STOPPED, Seq(game)->GetState());
    EXPECT_TRUE(ended(game));
    EXPECT_TRUE(ended(game));
    Ptr<Message::SequencerPlay> play = Message::SequencerPlay::Create();
    game->SendSync(play);
    EXPECT_FALSE(ended(game));

    // paused past its length
    Seq(game)->Pause();
    // Frame 11 lies one past the play length of 10. The sequence is paused, so this case does not
    // depend on an update by the manager.
    Seq(game)->SetPlaybackPosition(11.0f);
    EXPECT_TRUE(ended(game));
    // Answering true has rewound the sequence to its first frame.
    EXPECT_FLOAT_EQ(0.0f, Seq(game)->GetPlaybackPosition());
}

// The name climbs out of the sequences folder with "..". The property then has no sequencer, but
// it must still answer messages and take a play request without effect.
TEST_F(SeqWorld, ARefusedSequenceNamePlaysNothing)
{
    FrameworkTest::PrintCapture out;
    Ptr<Game::Entity> e = this->Sequence("../outside", "", true);
    EXPECT_EQ(nullptr, Seq(e));
    EXPECT_NE(std::string::npos, out.Text().find("refused"));
    Ptr<Message::SequencerIsPlaying> playing = Message::SequencerIsPlaying::Create();
    e->SendSync(playing);
    EXPECT_FALSE(playing->GetPlaying());
    Ptr<Message::SequencerPlay> play = Message::SequencerPlay::Create();
    e->SendSync(play);
    this->Frame();
    // Neither starting the entity nor the play message has put anything into the cut-scene pool.
    EXPECT_TRUE(this->mgr->GetCutscenePool().IsEmpty());
}

}  // namespace sequencerworld_test
