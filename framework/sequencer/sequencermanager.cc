//------------------------------------------------------------------------------
//  sequencermanager.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/sequencermanager.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/application/appserver.h"
#include "framework/attr/attributes.h"
#include "framework/db2/dataset.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/worldmanagers.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/sequencer/tracksequencer.h"

// Moves the world's sequences forward each frame and decides which of them may use the one
// cut-scene camera. An in-game sequence enters the inactive pool and is updated only after the
// activity callbacks have moved it to the active one; a cut-scene has its own pool and is updated
// whatever its entity's activity. The camera is lent by key: cameraKey holds the address of the
// borrowing sequence, which has to call AcquireCutsceneCamera() before GetCutsceneCamera() answers
// it. The edited sequence stands outside the pools and is loaded and discarded on its own.
FoundationImplementClass(Managers::SequencerManager, Game::Manager)
ApplicationRegisterServer("Managers::SequencerManager", Managers::SequencerManager, true);

namespace Managers
{
SequencerManager* SequencerManager::Singleton = 0;

namespace
{
const char* const CameraInUseText = "Error Sequencer: Trying to use cutscene camera which is already in use.";
// One name serves as blueprint, category and template id, so the game data has to use it in all
// three places.
const char* const CameraCategory = "SequencerCamera";
} // namespace

//------------------------------------------------------------------------------
SequencerManager::SequencerManager() :
    editMode(EditOff),
    editedSequenceLoaded(false),
    cutsceneCameraInUse(false),
    cameraKey(0),
    debugTextFont(0),
    guiTextFont(0),
    cutscenePlaying(false),
    noCameraReported(false)
{
    // The class keeps one global pointer, so a second manager must not be made while the first
    // lives; the destructor clears the pointer again.
    z_assert(0 == Singleton);
    Singleton = this;
    this->editedSequencer = Sequencer::TrackSequencer::Create();
    this->editedSequencer->SetType(Sequencer::TrackSequencer::EDITED);
    this->editedSequencer->SetName("(edited)");
    this->keyboard = Input2::Keyboard::Create();
    this->mouse = Input2::Mouse::Create();
    this->placementUtil = LevelEditor::PlacementUtil::Create();
    // The placement tool and the path editor share one keyboard and one mouse, the same objects
    // GetKeyboard() and GetMouse() hand out.
    this->placementUtil->SetKeyboard(this->keyboard);
    this->placementUtil->SetMouse(this->mouse);
    this->animPathEditor = LevelEditor::AnimPathEditor::Create();
    this->animPathEditor->SetKeyboard(this->keyboard);
    this->animPathEditor->SetMouse(this->mouse);
}

SequencerManager::~SequencerManager()
{
    z_assert(Singleton);
    Singleton = 0;
    // The input and graphics servers may already be closed at this point, so handlers and fonts
    // are given back only while their server exists.
    if (Input2::InputServer::HasInstance())
    {
        this->placementUtil->RemoveHandlers();
    }
    if (this->editedSequencer.isvalid())
    {
        this->editedSequencer->Discard();
        this->editedSequencer = 0;
    }
    for (zFont2* f : { this->debugTextFont, this->guiTextFont })
    {
        if (f && zGfxServer2::HasInstance())
        {
            f->Release();
        }
    }
}

// Asserts before the constructor has run and after the destructor; code that may run without a
// manager asks HasInstance() first.
SequencerManager*
SequencerManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

/**
    The sequence fonts: "Arial" through fontconfig, so a face is always
    found. Without a render device (headless) there are none; a font that
    does not load is a message and draws nothing.
*/
zFont2*
SequencerManager::LoadFont(const char* name, int height)
{
    if (!zGfxServer2::HasInstance())
    {
        return 0;
    }
    zFontDesc desc;
    desc.SetHeight(height);
    desc.SetWeight((zFontDesc::Weight)3);
    desc.SetAntiAliased(true);
    desc.SetTypeFace("Arial");
    zFont2* font = zGfxServer2::Instance()->NewFont(name, desc);
    // A font that is already loaded is taken as it is. When loading fails, the reference from
    // NewFont() is released here, because the caller gets null and has nothing left to release.
    if (font && !font->IsLoaded() && !font->Load())
    {
        z_printf("SequencerManager: the font '%s' does not load; sequence texts are not drawn\n", Core::QuotedText(name).Get());
        font->Release();
        return 0;
    }
    return font;
}

//------------------------------------------------------------------------------
/**
    The cut-scene camera of the loaded level, from the blueprint and
    template "SequencerCamera". Before a level's instances are loaded there
    is nothing to make it in yet; game data without the template gives no
    camera (one message).
*/
void
SequencerManager::CreateCutsceneCamera()
{
    // The key goes together with the dead camera. If it stayed, a holder from the old world would
    // keep every sequence of the new world away from the new camera.
    if (this->cutsceneCamera.isvalid() && !this->cutsceneCamera->IsActive())
    {
        // the world it belonged to is gone
        this->cutsceneCamera = 0;
        this->cameraKey = 0;
        this->cutsceneCameraInUse = false;
    }
    // OnStart() and OnLoad() both come here, so a camera that is still active is kept and no
    // second one is made.
    if (this->cutsceneCamera.isvalid())
    {
        return;
    }
    // Game data without the blueprint is a normal case and passes without a message; a category
    // that lacks only the template is reported further down.
    if (!FactoryManager::HasInstance() || !FactoryManager::Instance()->HasBluePrint(CameraCategory))
    {
        return;
    }
    if (!SetupManager::HasInstance() || SetupManager::Instance()->GetCurrentLevel().IsEmpty() ||
        !EntityManager::HasInstance() || !CategoryManager::HasInstance())
    {
        return;
    }
    CategoryManager* cm = CategoryManager::Instance();
    // GetCategory() is asked only for a category known to exist, and the instance dataset shows
    // that the level's instances are there.
    if (!cm->HasCategory(CameraCategory) || !cm->GetCategory(CameraCategory).HasInstanceDataset())
    {
        return;
    }
    const CategoryManager::Category& cat = cm->GetCategory(CameraCategory);
    // The tests build on each other: the dataset must exist before its columns are asked for, and
    // the Id column before a row is searched by Id.
    bool hasTemplate = cat.HasTemplateDataset() && cat.GetTemplateDataset()->Values()->HasColumn(Attr::Id) &&
                       (InvalidIndex != cat.GetTemplateDataset()->Values()->FindRowIndexByAttr(
                                            Attr::Attribute(Attr::Id, zString(CameraCategory))));
    if (!hasTemplate)
    {
        z_printf("SequencerManager: the category '%s' has no template '%s'; no cut-scene camera\n", Core::QuotedText(CameraCategory).Get(),
                 Core::QuotedText(CameraCategory).Get());
        return;
    }
    this->cutsceneCamera =
        FactoryManager::Instance()->CreateEntityByTemplate(CameraCategory, CameraCategory, Game::Entity::LivePool);
    // the camera never reaches the world database
    this->cutsceneCamera->SetTransient(true);
    EntityManager::Instance()->AttachEntity(this->cutsceneCamera);
}

void
SequencerManager::OnStart()
{
    Game::Manager::OnStart();
    this->cutscenePlaying = false;
    // Cleared at each start, so a level without a camera is reported once more after the next
    // start.
    this->noCameraReported = false;
    this->CreateCutsceneCamera();
}

void
SequencerManager::OnLoad()
{
    Game::Manager::OnLoad();
    this->CreateCutsceneCamera();
}

zFont2*
SequencerManager::GetDebugTextFont()
{
    // The flag is set before loading, so a font that fails is tried once and not again on each
    // call. Without a graphics server the flag stays unset, and a later call can still load the
    // font.
    if (0 == this->debugTextFont && !this->debugFontTried && zGfxServer2::HasInstance())
    {
        this->debugFontTried = true;
        this->debugTextFont = LoadFont("DebugText", 12);
    }
    return this->debugTextFont;
}

zFont2*
SequencerManager::GetGuiTextFont()
{
    if (0 == this->guiTextFont && !this->guiFontTried && zGfxServer2::HasInstance())
    {
        this->guiFontTried = true;
        this->guiTextFont = LoadFont("SeqGUIText", 24);
    }
    return this->guiTextFont;
}

void
SequencerManager::OnBeginFrame()
{
    // a pool may change under an update (a bar's message ends its entity): walk copies
    Util::Array<Ptr<Sequencer::TrackSequencer>> active = this->activeSequencerPool;
    // The copy also holds references, so a sequence that leaves its pool during the walk stays
    // alive until the walk is over. One that joins meanwhile gets its first update in the next
    // frame.
    for (const Ptr<Sequencer::TrackSequencer>& s : active)
    {
        s->Update();
    }
    // Reset only after the in-game sequences have run, so during their updates IsCutscenePlaying()
    // still gives the previous frame's answer.
    this->cutscenePlaying = false;
    Util::Array<Ptr<Sequencer::TrackSequencer>> cutscenes = this->cutsceneSequencePool;
    for (const Ptr<Sequencer::TrackSequencer>& s : cutscenes)
    {
        s->Update();
        // The state is read after the update, so a cut-scene that ends in this frame no longer
        // counts. With two cut-scenes, one ending and one running on, the result is true.
        if (Sequencer::TrackSequencer::PLAYING == s->GetState())
        {
            this->cutscenePlaying = true;
        }
    }
}

void
SequencerManager::OnDeactivate()
{
    this->DiscardEditedSequence();
    // RemoveSequencer() erases one entry per call, which is what ends both loops. Cut-scenes stay
    // in their pool here; SequencerProperty takes them out when its own entity is deactivated.
    while (!this->inactiveSequencerPool.IsEmpty())
    {
        this->RemoveSequencer(this->inactiveSequencerPool.Front());
    }
    while (!this->activeSequencerPool.IsEmpty())
    {
        this->RemoveSequencer(this->activeSequencerPool.Front());
    }
    // With the key cleared, a cut-scene removed after this point no longer matches it and does not
    // try to give the camera back.
    this->cutsceneCamera = 0;
    this->cameraKey = 0;
    this->cutsceneCameraInUse = false;
    Game::Manager::OnDeactivate();
}

//------------------------------------------------------------------------------
void
SequencerManager::AddSequencer(const Ptr<Sequencer::TrackSequencer>& s)
{
    z_assert(s.isvalid());
    // A sequence may stand in one of the two pools only: RemoveSequencer() erases a single entry,
    // and a second one would keep a discarded sequence in use.
    z_assert2(InvalidIndex == this->inactiveSequencerPool.FindIndex(s) && InvalidIndex == this->activeSequencerPool.FindIndex(s),
              "Sequence allready added.");
    this->inactiveSequencerPool.Append(s);
}

void
SequencerManager::RemoveSequencer(const Ptr<Sequencer::TrackSequencer>& seq)
{
    z_assert(seq.isvalid());
    Ptr<Sequencer::TrackSequencer> s = seq; // the pool may hold the last reference
    // cameraKey is a plain pointer and keeps nothing alive. Left in place, it would point to a
    // dead sequence and refuse the camera to all others, so it is cleared before the sequence
    // goes.
    if (this->cameraKey == s.get())
    {
        this->ReleaseCutsceneCamera(s.get());
    }
    s->Discard();
    IndexT i = this->activeSequencerPool.FindIndex(s);
    if (InvalidIndex != i)
    {
        this->activeSequencerPool.EraseIndex(i);
        return;
    }
    i = this->inactiveSequencerPool.FindIndex(s);
    // Removing a sequence that is in neither pool is a caller's error; SequencerProperty looks
    // into both pools before it calls.
    z_assert2(InvalidIndex != i, "Sequence not found.");
    this->inactiveSequencerPool.EraseIndex(i);
}

void
SequencerManager::AddCutscene(const Ptr<Sequencer::TrackSequencer>& s)
{
    z_assert(s.isvalid());
    z_assert2(InvalidIndex == this->cutsceneSequencePool.FindIndex(s), "Cutscene allready added.");
    this->cutsceneSequencePool.Append(s);
}

void
SequencerManager::RemoveCutscene(const Ptr<Sequencer::TrackSequencer>& s)
{
    z_assert(s.isvalid());
    IndexT index = this->cutsceneSequencePool.FindIndex(s);
    z_assert2(InvalidIndex != index, "Cutscene not found.");
    // As in RemoveSequencer(), the camera has to come back before the sequence leaves. Stopping
    // and discarding are left to the property that owns the cut-scene.
    if (this->cameraKey == s.get())
    {
        this->ReleaseCutsceneCamera(s.get());
    }
    this->cutsceneSequencePool.EraseIndex(index);
}

void
SequencerManager::OnSequencerLostActivity(const Ptr<Sequencer::TrackSequencer>& s)
{
    // A sequence that is not in the active pool, because it already waits or was removed, is left
    // alone, so a repeated callback does nothing.
    IndexT i = this->activeSequencerPool.FindIndex(s);
    if (InvalidIndex == i)
    {
        return;
    }
    this->activeSequencerPool.EraseIndex(i);
    this->inactiveSequencerPool.Append(s);
    // A stopped sequence is not paused. Its state stays STOPPED, and that is how
    // OnSequencerGainedActivity() knows not to start it.
    if (Sequencer::TrackSequencer::STOPPED != s->GetState())
    {
        s->Pause();
    }
}

void
SequencerManager::OnSequencerGainedActivity(const Ptr<Sequencer::TrackSequencer>& s)
{
    IndexT i = this->inactiveSequencerPool.FindIndex(s);
    if (InvalidIndex == i)
    {
        return;
    }
    this->inactiveSequencerPool.EraseIndex(i);
    this->activeSequencerPool.Append(s);
    // This resumes a sequence paused by the loss of activity, and also starts one that was told to
    // play while it waited. A sequence saved as playing at frame 40, for example, begins to
    // advance from there.
    if (Sequencer::TrackSequencer::STOPPED != s->GetState())
    {
        s->Play();
    }
}

//------------------------------------------------------------------------------
bool
SequencerManager::LoadEditedSequence(zStream& stream)
{
    // The old sequence is dropped before the new one is read, so a stream that does not load
    // leaves no edited sequence rather than the previous one.
    this->editedSequencer->Discard();
    this->editedSequenceLoaded = this->editedSequencer->Load(stream);
    if (this->editedSequenceLoaded)
    {
        this->animPathEditor->Setup(this->editedSequencer, this->trackBarSelectionList);
    }
    return this->editedSequenceLoaded;
}

void
SequencerManager::DiscardEditedSequence()
{
    // Works with nothing loaded as well; OnDeactivate() calls it without asking.
    this->editedSequencer->Discard();
    this->editedSequenceLoaded = false;
    // the paths of the discarded bars go with them
    this->animPathEditor->Setup(this->editedSequencer, this->trackBarSelectionList);
}

bool
SequencerManager::GetEditedSequenceIsCutscene() const
{
    return this->editedSequencer->GetEditedIsCutscene();
}

//------------------------------------------------------------------------------
void
SequencerManager::ReportCameraRefused(Sequencer::TrackSequencer* s)
{
    // There are two reasons for a refusal. A missing camera concerns the whole level and is logged
    // once per start, for the first sequence that asks; a camera in use is logged once per
    // sequence, with the mark kept on the sequence itself.
    if (!this->cutsceneCamera.isvalid())
    {
        if (!this->noCameraReported)
        {
            z_printf("SequencerManager: this level has no \"%s\" camera; the camera bars of '%s' do nothing\n",
                     CameraCategory, Core::QuotedText(s ? s->GetName().Get() : "").Get());
            this->noCameraReported = true;
        }
        return;
    }
    if (s && !s->IsCameraRefusalReported())
    {
        z_printf("%s (sequence '%s')\n", CameraInUseText, Core::QuotedText(s->GetName().Get()).Get());
        s->SetCameraRefusalReported(true);
    }
}

void
SequencerManager::SetCutsceneCameraEntity(Game::Entity* e)
{
    this->cutsceneCamera = e;
    // A new camera starts without a holder. A sequence that held the old one has to acquire again
    // before it gets the new one.
    this->cameraKey = 0;
    this->cutsceneCameraInUse = false;
}

bool
SequencerManager::AcquireCutsceneCamera(Sequencer::TrackSequencer* s)
{
    // The holder may ask again and succeeds, which also sets the focus once more. If A holds the
    // camera, B gets false and A gets true.
    if (!this->cutsceneCamera.isvalid() || (this->cameraKey && this->cameraKey != s))
    {
        this->ReportCameraRefused(s);
        return false;
    }
    this->cutsceneCameraInUse = true;
    // The focus is an extra: without a focus manager the sequence still gets the camera.
    if (FocusManager::HasInstance())
    {
        // the focus goes only where a property can take it (the blueprint is game data)
        Game::Entity* cam = this->cutsceneCamera;
        if (cam->FindProperty(Properties::InputProperty::RTTI))
        {
            FocusManager::Instance()->SetInputFocusEntity(cam);
        }
        if (cam->FindProperty(Properties::CameraProperty::RTTI))
        {
            FocusManager::Instance()->SetCameraFocusEntity(cam);
        }
    }
    this->cameraKey = s;
    return true;
}

Game::Entity*
SequencerManager::GetCutsceneCamera(Sequencer::TrackSequencer* s)
{
    // Being first to ask is not enough here: with no holder the key is null and matches no
    // sequence, so the answer is null until the camera has been acquired.
    if (this->cutsceneCamera.isvalid() && s && s == this->cameraKey)
    {
        return this->cutsceneCamera.get();
    }
    this->ReportCameraRefused(s);
    return 0;
}

void
SequencerManager::ReleaseCutsceneCamera(Sequencer::TrackSequencer* s)
{
    // A call from a sequence that is not the holder changes nothing, so one sequence cannot take
    // the camera from another by releasing it.
    if (!s || s != this->cameraKey)
    {
        this->ReportCameraRefused(s);
        return;
    }
    this->cameraKey = 0;
    this->cutsceneCameraInUse = false;
}
} // namespace Managers
