//------------------------------------------------------------------------------
//  The sequencer manager's editing mode, headless: the mode's step driven
//  frame by frame through a real input server, the edited sequence loaded
//  from its XML, the notifications for the track editor collected.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "framework/game/time/timesource.h"
#include "framework/graphics/entity.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "editorviewfixture.h"
#include "support/kernelfixture.h"

namespace
{
namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;
using Managers::SequencerManager;

const char* const GuidG = "11111111-2222-3333-4444-555555555555";
const char* const GuidH = "22222222-2222-3333-4444-555555555555";

// The notifications in the order they were sent. Collect, a plain function set as the post
// observer, fills the list, so it is global and each test starts by clearing it.
std::vector<std::string> Posted;
void
Collect(const zString& text)
{
    Posted.push_back(text.Get());
}

/// a graphics object G (0..50) and a character bar H (100..200, animOffset
/// in frames), the sequence at frame 12
std::string
SequenceXml(int fps, int animOffsetFrames)
{
    // The two bars lie on separate tracks. At frame 12 the sequence is inside G (0..50) and
    // outside H (100..200), so only G is in range when a test starts.
    return std::string("<TrackEditor><GlobalParameter isCutscene=\"false\" playLength=\"300\" playbackPosition=\"12\" "
                       "framesPerSecond=\"") + std::to_string(fps) + "\"/><TrackList><Track id=\"0\">"
           "<TrackBar type=\"GraphicsObjectTrackBar\" name=\"G\" guid=\"" + GuidG + "\" startFrame=\"0\" endFrame=\"50\">"
           "<Attribute name=\"graphicsname\" value=\"test/box\"/></TrackBar></Track><Track id=\"1\">"
           "<TrackBar type=\"CharacterTrackBar\" name=\"H\" guid=\"" + GuidH + "\" startFrame=\"100\" endFrame=\"200\">"
           "<Attribute name=\"animOffset\" value=\"" + std::to_string(animOffsetFrames) + "\"/></TrackBar>"
           "</Track></TrackList></TrackEditor>";
}

// Returns the quoted value after the occurrence number n of "name=", counted from 0, or
// "<missing>" when there are not that many. It is a text search, not an XML parse.
std::string
AttrOf(const std::string& text, const char* name, int n = 0)
{
    size_t pos = 0;
    for (int i = 0; i <= n; i++)
    {
        pos = text.find(std::string(name) + "=", pos);
        if (std::string::npos == pos)
            return "<missing>";
        // Steps just behind the opening quote. From there the value runs to the next quote, and
        // the search for a further occurrence goes on from the same place.
        pos = text.find('"', pos) + 1;
    }
    return text.substr(pos, text.find('"', pos) - pos);
}

/// the requests sent, as "playback:play", "trackedit:undo", "mode:Local" or the handler's name
std::string
Requests()
{
    std::string s;
    for (const std::string& p : Posted)
    {
        std::string r = AttrOf(p, "handlerClassName");
        if ("PlaybackHandler" == r)
            r = "playback:" + AttrOf(p, "playback");
        else if ("TrackEditHandler" == r)
            r = "trackedit:" + AttrOf(p, "trackedit");
        else if ("MirevaleRequestHandler" == r)
            r = "mode:" + AttrOf(p, "mode");
        // Several requests are joined in the order they were sent, as in "mode:Local,
        // mode:Static"; none at all gives an empty string.
        s += (s.empty() ? "" : ", ") + r;
    }
    // Emptying the list makes each call report only what was sent since the one before.
    Posted.clear();
    return s;
}

class EditMode : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        Posted.clear();
        // The observer is in place before the manager exists, so nothing the manager sends is
        // missed.
        Remote::Notify::SetPostObserver(Collect);
        this->gui = Game::GuiTimeSource::Create();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        // Opens the first input frame. Frame() starts by ending the current frame, so one must
        // already be open; TearDown ends the last one.
        this->input->BeginFrame();
        this->debug = Managers::DebugManager::Create();
        this->manager = SequencerManager::Create();
        this->manager->SetEditorView(&this->view);
        // An offset of 50 frames at 25 frames per second starts the animation of H 2 seconds in.
        this->Load(25, 50);
    }
    void TearDown() override
    {
        // The observer goes first, so that nothing sent while the rest is torn down is collected.
        Remote::Notify::SetPostObserver(0);
        this->input->EndFrame();
        // The manager was given a plain pointer to the view member, so it is released here, while
        // the view still exists. It also goes before the debug manager and the input server.
        this->manager = 0;
        this->debug = 0;
        this->input->Close();
        this->input = 0;
        this->gui = 0;
        KernelFixture::TearDown();
    }
    void Load(int fps, int animOffset)
    {
        Sequencer::TrackSequencer* s = this->manager->GetEditedSequencer().get();
        // The old content is discarded before the new XML is loaded into the same edited
        // sequencer, so a test can call this repeatedly.
        s->Discard();
        ASSERT_TRUE(s->LoadFromString(SequenceXml(fps, animOffset).c_str()));
    }
    /// one frame: events such as "+Control +Space" (key or button down) and
    /// "-Space" (up); buttons "Left", "Middle", "Right"; then the mode's step
    void Frame(const std::string& events)
    {
        static const std::map<std::string, int> keys = {
            { "Space", Key::Space }, { "Control", Key::Control }, { "Back", Key::Back }, { "S", Key::S_Key },
            { "K", Key::K_Key },     { "Tab", Key::Tab },         { "Right", Key::Right }, { "Left", Key::Left },
            { "F9", Key::F9 },       { "F", Key::F_Key },         { "M", Key::M_Key },     { "Home", Key::Home },
            { "End", Key::End },     { "E", Key::E_Key },         { "Escape", Key::Escape }, { "Z", Key::Z_Key },
            { "Y", Key::Y_Key },     { "W", Key::W_Key },
        };
        // In an event string "Left" and "Right" are the arrow keys; the mouse buttons carry the
        // full names "LeftButton", "MiddleButton" and "RightButton".
        static const std::map<std::string, int> buttons = {
            { "LeftButton", MouseButton::LeftButton }, { "MiddleButton", MouseButton::MiddleButton },
            { "RightButton", MouseButton::RightButton } };
        // The events must go in after the new frame has begun and before the mode's step, which
        // then sees them as this frame's input. Keys stay down over later frames until an event
        // with "-" releases them.
        this->input->EndFrame();
        this->input->BeginFrame();
        size_t i = 0;
        // Cuts the string at blanks and sends the events in the order written: "+Control +E" puts
        // Control down before E. An empty string sends nothing, yet the mode still makes its step.
        while (i < events.size())
        {
            size_t j = events.find(' ', i);
            if (std::string::npos == j)
                j = events.size();
            std::string e = events.substr(i, j - i);
            i = j + 1;
            // A sign needs a name behind it, so empty pieces from doubled blanks are skipped.
            if (e.size() < 2)
                continue;
            bool down = ('+' == e[0]);
            std::string name = e.substr(1);
            Input2::InputEvent ev;
            if (buttons.count(name))
            {
                ev.SetType(down ? Input2::InputEvent::MouseButtonDown : Input2::InputEvent::MouseButtonUp);
                ev.SetButton((MouseButton::Code)buttons.at(name));
            }
            else
            {
                ev.SetType(down ? Input2::InputEvent::KeyDown : Input2::InputEvent::KeyUp);
                // A name missing from the map makes at() throw, so a misspelt key fails the test
                // instead of being ignored.
                ev.SetKey((Key::Code)keys.at(name));
            }
            this->input->PutEvent(ev);
        }
        this->manager->UpdateEditMode();
    }
    // Takes the mode from off to Editing. Releasing E starts the entering, the next frame
    // completes it, and the extra empty frame lets the mode capture keyboard and mouse.
    void Enter()
    {
        Frame("+Control +E");
        Frame("-E");
        Frame("-Control");
        ASSERT_EQ(SequencerManager::Editing, this->manager->GetEditMode());
        Frame("");
    }
    void Select(std::initializer_list<const char*> guids)
    {
        Util::Array<zGuid> sel;
        for (const char* g : guids)
            sel.Append(zGuid::FromString(g));
        this->manager->SetTrackBarSelection(sel);
    }

    Ptr<Game::GuiTimeSource> gui;
    Ptr<Input2::InputServer> input;
    Ptr<Managers::DebugManager> debug;
    Ptr<SequencerManager> manager;
    TestSupport::FixedView view;
};
} // namespace

TEST_F(EditMode, ControlEEntersAndLeavesOnRelease)
{
    // Pressing the keys changes nothing yet; the release of E, with Control still down, starts the
    // change.
    Frame("+Control +E");
    EXPECT_EQ(SequencerManager::EditOff, this->manager->GetEditMode());
    Frame("-E");
    EXPECT_EQ(SequencerManager::EditEntering, this->manager->GetEditMode());
    Frame("");
    EXPECT_EQ(SequencerManager::Editing, this->manager->GetEditMode());
    // The mode sets this debug flag when editing begins and clears it again once the mode is off.
    EXPECT_EQ(0x200, this->debug->GetFlags() & 0x200);
    EXPECT_TRUE(this->manager->GetKeyboard()->IsAttached());
    // The keyboard is attached in the step that enters the mode, but the capture is there only one
    // step later.
    Frame("");
    EXPECT_TRUE(this->manager->GetKeyboard()->HasCapture());
    EXPECT_TRUE(this->manager->GetMouse()->HasCapture());

    // E alone does nothing; Control+E on release leaves
    Frame("-Control +E");
    Frame("-E");
    EXPECT_EQ(SequencerManager::Editing, this->manager->GetEditMode());
    Frame("+Control +E");
    EXPECT_EQ(SequencerManager::Editing, this->manager->GetEditMode());
    Frame("-E");
    EXPECT_EQ(SequencerManager::EditLeaving, this->manager->GetEditMode());
    // Leaving takes two steps like entering: the release of E gives EditLeaving, and the next
    // frame switches the mode off.
    Frame("-Control");
    EXPECT_EQ(SequencerManager::EditOff, this->manager->GetEditMode());
    EXPECT_EQ(0, this->debug->GetFlags() & 0x200);
    EXPECT_FALSE(this->manager->GetKeyboard()->IsAttached());
    EXPECT_FALSE(this->manager->GetKeyboard()->HasCapture());
}

TEST_F(EditMode, NotEnteredDuringACutscene)
{
    Ptr<Sequencer::TrackSequencer> cut = Sequencer::TrackSequencer::Create();
    ASSERT_TRUE(cut->LoadFromString("<TrackEditor><GlobalParameter isCutscene=\"true\" playLength=\"500\"/>"
                                    "<TrackList/></TrackEditor>"));
    this->manager->AddCutscene(cut);
    cut->Play();
    // The manager has to run its begin of frame once after Play before it reports the cutscene as
    // playing.
    this->manager->OnBeginFrame();
    ASSERT_TRUE(this->manager->IsCutscenePlaying());
    Frame("+Control +E");
    Frame("-E");
    // The key release is still accepted during a cutscene. The refusal comes in the following
    // step, which falls back to EditOff without attaching the keyboard or setting the debug flag.
    EXPECT_EQ(SequencerManager::EditEntering, this->manager->GetEditMode());
    Frame("");
    EXPECT_EQ(SequencerManager::EditOff, this->manager->GetEditMode());
    EXPECT_FALSE(this->manager->GetKeyboard()->IsAttached());
    EXPECT_EQ(0, this->debug->GetFlags() & 0x200);
    this->manager->RemoveCutscene(cut);
    cut->Discard();
}

// Entering puts the live triggers to sleep, only them; leaving wakes those
// and leaves a trigger that slept before asleep.
TEST_F(EditMode, TriggersSleepWhileEditing)
{
    using Game::Entity;
    Ptr<Game::GameTimeSource> time = Game::GameTimeSource::Create();
    Ptr<Managers::EntityManager> entities = Managers::EntityManager::Create();
    // Category and pool are set before the entity is attached, so the manager receives it in its
    // final state.
    auto make = [&](const char* category, Entity::EntityPool pool) {
        Ptr<Entity> e = Entity::Create();
        e->SetCategory(category);
        e->SetEntityPool(pool);
        entities->AttachEntity(e);
        return e;
    };
    Ptr<Entity> trigger = make("Trigger", Entity::LivePool);
    Ptr<Entity> unit = make("Unit", Entity::LivePool);
    Ptr<Entity> asleep = make("Trigger", Entity::SleepingPool);
    Enter();
    EXPECT_EQ(Entity::SleepingPool, trigger->GetEntityPool());
    EXPECT_EQ(Entity::LivePool, unit->GetEntityPool());
    // The list holds just the trigger that entering put to sleep. The one that slept before is not
    // in it, which is how leaving can tell the two apart.
    ASSERT_EQ(1, this->manager->GetDisabledTriggers().Size());
    EXPECT_EQ(trigger, this->manager->GetDisabledTriggers()[0]);

    Frame("+Control +E");
    Frame("-E");
    Frame("-Control");
    ASSERT_EQ(SequencerManager::EditOff, this->manager->GetEditMode());
    EXPECT_EQ(Entity::LivePool, trigger->GetEntityPool());
    EXPECT_EQ(Entity::SleepingPool, asleep->GetEntityPool());
    EXPECT_TRUE(this->manager->GetDisabledTriggers().IsEmpty());
    // The entities are detached while the entity manager, a local of this test, still exists.
    entities->RemoveAllEntities();
}

TEST_F(EditMode, KeysBecomeRequestsForTheTrackEditor)
{
    Enter();
    // Anything sent while the mode was being entered must not count towards the first case.
    Posted.clear();
    struct Case
    {
        // The events of one case, one string per frame. Keys pressed in an earlier string stay
        // down in the later ones unless released.
        std::vector<std::string> frames;
        const char* requests;
    } cases[] = {
        { { "+Space" }, "playback:play" },
        { { "+Control +Space" }, "playback:playloop" },
        { { "+Back" }, "playback:stop" },
        { { "+Right" }, "playback:nextframe" },
        { { "+Left" }, "playback:previousframe" },
        { { "+Control +Right" }, "playback:nextkey" },
        { { "+Control +Left" }, "playback:previouskey" },
        { { "+Home +End" }, "playback:trackbarbeginning" },
        { { "+End" }, "playback:trackbarend" },
        { { "+Control +Tab" }, "trackedit:selectnexttrackbar" },
        { { "+Tab" }, "" },
        { { "+M" }, "trackedit:mutetrackbar" },
        { { "+Control +M" }, "trackedit:mutetrack" },
        // undo and redo act on release
        { { "+Z" }, "" },
        { { "+Z", "-Z" }, "trackedit:undo" },
        { { "+Y", "-Y" }, "trackedit:redo" },
        { { "+F9" }, "mode:Local" },
        { { "+F9", "-F9", "+F9" }, "mode:Local, mode:Static" },
    };
    for (const Case& c : cases)
    {
        std::string all;
        for (const std::string& f : c.frames)
        {
            // The cases also fix precedence. Home and End in the same frame give only the request
            // for the beginning, and Tab without Control gives none. F9 acts on each new press, so
            // it has to be released before it can step on to the next mode.
            all += f + " ";
            Frame(f);
        }
        EXPECT_EQ(c.requests, Requests()) << all;
        // release everything
        Frame("-Space -Control -Back -Right -Left -Home -End -Tab -M -Z -Y -F9");
        Frame("");
        // The release can itself send a request: after the case with only "+Z", letting go of Z
        // here sends the undo. It is thrown away so that it does not show up in the next case.
        Requests();
        // F9 moves on from the current camera mode, so each case has to start from mode 0 for its
        // first press to give "mode:Local".
        this->manager->SetCameraMode(0);
    }
}

// W with a selection only switches the tool (no key is sent: nothing
// moved); a drag of the x arrow moves the object and ends in one key with
// "staticValue" "true"; S sends the key with "false".
TEST_F(EditMode, PlacementDragEndsInOneStaticKey)
{
    Enter();
    Select({ GuidG });
    // The entity the manager keeps for the bar of G. The drag moves this object directly, so its
    // transform can be read before any key is sent.
    Graphics::Entity* g = this->manager->GetTrackBarEntity(this->manager->GetEditedSequencer()->FindTrackBar(zGuid::FromString(GuidG)));
    ASSERT_TRUE(g);
    Frame("");
    Frame("+W");
    EXPECT_EQ(LevelEditor::PlacementUtil::Translate, this->manager->GetPlacementUtil()->GetMode());
    EXPECT_EQ(SequencerManager::TransformIdle, this->manager->GetTransformEditState());
    Frame("-W");
    Frame("");
    EXPECT_EQ(SequencerManager::TransformIdle, this->manager->GetTransformEditState());
    // Covers the press, the release and an idle frame, so a key sent late would be noticed too.
    EXPECT_EQ("", Requests());

    // The first aim has to be on the x arrow when the button goes down, otherwise no drag starts.
    this->view.Aim(vector3(1.0f, 0, 0));
    Frame("+LeftButton");
    this->view.Aim(vector3(1.5f, 0, 0));
    Frame("");
    // Nothing is sent while the button is held, even though the aim has moved.
    EXPECT_TRUE(Posted.empty());
    this->view.Aim(vector3(2.0f, 0, 0));
    Frame("-LeftButton");
    // The object moves by the distance between the aims, 2.0 - 1.0 = 1.0, and does not jump to the
    // aim point at 2.0.
    EXPECT_NEAR(1.0f, g->GetTransform().pos_component().x, 1e-3f);
    EXPECT_TRUE(g->GetVisible());
    // The key may go out after the frame of the release. Two idle frames give it time and would
    // also reveal a second one.
    Frame("");
    Frame("");
    ASSERT_EQ(1u, Posted.size());
    EXPECT_EQ("SetTransformKeyHandler", AttrOf(Posted[0], "handlerClassName"));
    EXPECT_EQ("true", AttrOf(Posted[0], "staticValue"));
    EXPECT_EQ(GuidG, AttrOf(Posted[0], "trackBarGUID"));
    // The frame is the playback position from the sequence XML, which the drag leaves at 12.
    EXPECT_EQ("12.000000", AttrOf(Posted[0], "frame"));
    // The position holds several numbers; its first eight characters are the x value, "1.000000".
    EXPECT_EQ("1.000000", AttrOf(Posted[0], "position").substr(0, 8));
    // outside a drag the object shows as its bar says
    EXPECT_EQ(g->GetVisible(), this->manager->GetEditedSequencer()->FindTrackBar(zGuid::FromString(GuidG))->IsInRange());
    Posted.clear();

    Frame("+S");
    // Unlike the drag, S sends its key within the same step and leaves the transform state idle.
    ASSERT_EQ(1u, Posted.size());
    EXPECT_EQ("false", AttrOf(Posted[0], "staticValue"));
    EXPECT_EQ(SequencerManager::TransformIdle, this->manager->GetTransformEditState());
}

TEST_F(EditMode, OverlayLines)
{
    zString selection, frame, animation;
    this->manager->GetOverlayLines(selection, frame, animation);
    EXPECT_STREQ("No trackbar selected.\nKeying Trackbars: ", selection.Get());
    EXPECT_STREQ("Current Frame: 12", frame.Get());
    // The animation line stays empty as long as no bar is selected.
    EXPECT_STREQ("", animation.Get());

    // H is selected first, but the line below names G first: it does not follow the order of
    // selection.
    Select({ GuidH, GuidG });
    this->manager->GetPlacementUtil()->SetMode(LevelEditor::PlacementUtil::Rotate);
    this->manager->SetKeyAllTrackBars(true);
    this->manager->GetOverlayLines(selection, frame, animation);
    EXPECT_STREQ("Rotating: G; H; \nKeying All.", selection.Get());

    // a character bar 100..200 whose animation starts 2 s in
    struct Case
    {
        int fps;
        float position;
        // The expected number is the whole frame minus the start of the bar plus the offset: 150.7
        // at 25 gives 150 - 100 + 50 = 100. Frame 99 still gives 49 although the bar has not
        // begun, frame 40 would give -10 and is invalid, and so is any position listed here beyond
        // the end at 200.
        const char* line;
    } cases[] = {
        { 25, 150.7f, "Animation Position: 100" },
        { 25, 99.0f, "Animation Position: 49" },
        { 25, 40.0f, "Animation Position: Invalid" },
        { 25, 201.0f, "Animation Position: Invalid" },
        // the offset counts at the sequence's own rate, not at 25
        { 50, 150.7f, "Animation Position: 150" },
        { 50, 251.0f, "Animation Position: Invalid" },
    };
    for (const Case& c : cases)
    {
        // The offset is 2 seconds at either rate, so 50 frames at 25 and 100 frames at 50. At 50
        // the position 150.7 therefore gives 150 - 100 + 100 = 150. The selection is made by guid
        // and outlasts the reload, so it is not set again.
        this->Load(c.fps, 2 * c.fps);
        this->manager->GetEditedSequencer()->SetPlaybackPosition(c.position);
        this->manager->GetOverlayLines(selection, frame, animation);
        EXPECT_STREQ(c.line, animation.Get()) << c.fps << " " << c.position;
    }
}
