//------------------------------------------------------------------------------
//  remotecommands.cc
//------------------------------------------------------------------------------
#include "framework/remote/remotecommands.h"
#include "engine/util/zstream.h"
#include "foundation/core/debug.h"
#include "framework/application/app.h"
#include "framework/application/gamestatehandler.h"
#include "framework/attr/attributes.h"
#include "framework/db2/dbserver.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/timemanager.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/ambiencebubbleproperty.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/remotexmlhandler.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/util/cmdlineargs.h"
#include "framework/util/gfxlevel.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/sequencer/charactertrackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treeserver.h"
#include "framework/attr/attrid.h"
#include "framework/attr/attributetable.h"
#include "framework/db2/valuetable.h"
#include <strings.h>
#include "platform/cnumber.h"
#include <cstring>

// Carries out the commands a remote peer sends to the running game: pausing, camera and debug
// control, making and deleting entities, loading levels and driving the sequencer. Each handler
// checks its arguments and the managers it needs, then acts through those singletons and keeps no
// state of its own. False means the command was refused or failed, while several requests that
// merely find nothing to act on return true. Text from the peer passes the shared name, number and
// bool checks before it is used as a resource name, level name, matrix or switch. The two XML
// commands read from a stream instead of an argument list and clear its error state when they have
// finished reading.
FoundationImplementClass(Remote::TogglePause, Remote::CommandHandler)
FoundationImplementClass(Remote::UpdateCamera, Remote::CommandHandler)
FoundationImplementClass(Remote::ToggleDebug, Remote::CommandHandler)
FoundationImplementClass(Remote::DeleteEntity, Remote::CommandHandler)
FoundationImplementClass(Remote::CutsceneControl, Remote::CommandHandler)
FoundationImplementClass(Remote::LoadLevelCommand, Remote::CommandHandler)
FoundationImplementClass(Remote::SetCamKeyRequest, Remote::CommandHandler)
FoundationImplementClass(Remote::CreateEntity, Remote::CommandHandler)
FoundationImplementClass(Remote::SequencerCommand, Remote::CommandHandler)
FoundationImplementClass(Remote::CreateSequence, Remote::XmlCommandHandler)
FoundationImplementClass(Remote::UpdatedSequenceData, Remote::XmlCommandHandler)

namespace Remote
{
namespace
{
// One string in three roles: the category and blueprint name, the template name, and the value of
// "Id" by which UpdateCamera finds its entity again.
const char* const RemoteCamera = "RemoteCamera";

/// the required arguments are there; else a log line
bool
HasArgs(const Util::CmdLineArgs& args, std::initializer_list<const char*> names)
{
    // Stops at the first absent name, so a call logs one line at most. Only presence is tested,
    // not the value, which is why handlers that cannot use an empty text test for that themselves.
    for (const char* n : names)
    {
        if (!args.HasArg(n))
        {
            z_printf("Remote::%s: argument '%s' missing in '%s'!\n", args.GetCmdName().Get(), Core::QuotedText(n).Get(), Core::QuotedText(args.GetCmdLine().Get()).Get());
            return false;
        }
    }
    return true;
}

// The result is always false, so a handler can log and fail in a single return statement.
bool
Missing(const char* command, const char* what)
{
    z_printf("Remote::%s: %s!\n", command, what);
    return false;
}

/// the live entity whose "_ID" is the id, or null
Game::Entity*
EntityById(const zString& id)
{
    // An empty id is treated as naming no entity, so it can never match one whose "_ID" happens to
    // be empty.
    if (!Managers::EntityManager::HasInstance() || id.IsEmpty())
    {
        return 0;
    }
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    if (Game::Entity* e = entities->GetEntityByAttr(Attr::Attribute(Attr::_ID, id), true, false))
    {
        return e;
    }
    // an entity whose "_ID" column was added after its table was loaded
    for (const Ptr<Game::Entity>& e : entities->GetEntities())
    {
        // HasAttr comes before GetString because not every entity has the "_ID" column. Inactive
        // entities and those outside the live pool are passed over, and the first match wins.
        if (e.isvalid() && e->IsActive() && (Game::Entity::LivePool == e->GetEntityPool()) && e->HasAttr(Attr::_ID) &&
            (e->GetString(Attr::_ID) == id))
        {
            return e.get();
        }
    }
    return 0;
}

/// the current state's handler as a game state, or null
Application::GameStateHandler*
CurrentGameState()
{
    // Null covers four cases: no application, no current state, no handler of that name, or a
    // handler that is not a game state. The callers take null as "no game is running" and answer
    // true without doing anything.
    if (!Application::App::HasInstance() || Application::App::Instance()->GetCurrentState().IsEmpty())
    {
        return 0;
    }
    Application::App* app = Application::App::Instance();
    Application::StateHandler* h = app->FindStateHandlerByName(app->GetCurrentState());
    // The type test is what permits the static_cast below; a state of another kind, such as one
    // that is no game state, gives null.
    if (h && h->IsA(Application::GameStateHandler::RTTI))
    {
        return static_cast<Application::GameStateHandler*>(h);
    }
    return 0;
}
} // namespace

//------------------------------------------------------------------------------
bool
IsSafeName(const zString& name)
{
    // Looks at the text alone and never at the disk. "castle/gate01" passes, as relative
    // subfolders are allowed; "/castle", "../castle", "c:castle" and any name with a backslash do
    // not. Two dots in a row are refused wherever they stand, so "gate..01" fails as well.
    const char* s = name.Get();
    if (name.IsEmpty() || ('/' == s[0]) || strstr(s, "..") || strchr(s, ':') || strchr(s, '\\'))
    {
        return false;
    }
    return true;
}

bool
IsValidMatrixText(const zString& text)
{
    return IsNumberList(text, 16);
}

bool
ParseBoolText(const zString& text, bool& value)
{
    // The two lists are walked by one loop with a fixed bound of 4, so a word added to one needs a
    // partner in the other and a new bound.
    static const char* const yes[] = { "1", "true", "yes", "on" };
    static const char* const no[] = { "0", "false", "no", "off" };
    for (int i = 0; i < 4; i++)
    {
        if (0 == strcasecmp(text.Get(), yes[i]))
        {
            value = true;
            return true;
        }
        if (0 == strcasecmp(text.Get(), no[i]))
        {
            value = false;
            return true;
        }
    }
    // The value is left untouched when no word matches. AttrBool relies on the result to tell this
    // case from a real "false".
    return false;
}

bool
IsNumberList(const zString& text, int count)
{
    // Commas, blanks and tabs all separate, so "1,0 0" counts as three numbers. The count has to
    // match exactly; surplus numbers are refused just like missing ones.
    Util::Array<zString> tokens = text.Tokenize(", \t");
    if (count != tokens.Size())
    {
        return false;
    }
    for (const zString& t : tokens)
    {
        char* end = 0;
        Platform::StrToDoubleC(t.Get(), &end);
        // Both tests are needed: the first catches a token with no number at its start, the second
        // one with something left over. For "2x" parsing stops at the "x", so the end does not
        // point at the terminator and the whole list is refused.
        if ((end == t.Get()) || (0 != *end))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
TogglePause::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "togglepause");
    if (!Managers::TimeManager::HasInstance() || !Game::GameTimeSource::HasInstance())
    {
        return Missing("TogglePause", "no game clock");
    }
    // The game clock alone decides the direction for all time sources. If some of them were paused
    // separately, they still all get the same call here rather than each being flipped.
    if (Game::GameTimeSource::Instance()->IsPaused())
    {
        Managers::TimeManager::Instance()->ContinueAllTimeSources();
    }
    else
    {
        Managers::TimeManager::Instance()->PauseAllTimeSources();
    }
    return true;
}

//------------------------------------------------------------------------------
bool
UpdateCamera::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "updatecamera");
    matrix44 transform;
    // The matrix is checked before the world is touched, so a bad one neither creates the camera
    // entity nor moves the focus. Without the argument the default-constructed matrix is used.
    if (args.HasArg("transform"))
    {
        if (!IsValidMatrixText(args.GetString("transform")))
        {
            z_printf("Remote::UpdateCamera: 'transform' is not 16 numbers: '%s'!\n", Core::QuotedText(args.GetString("transform").Get()).Get());
            return false;
        }
        transform = args.GetMatrix44("transform");
    }
    if (!Managers::EntityManager::HasInstance() || !Managers::FactoryManager::HasInstance() ||
        !Managers::CategoryManager::HasInstance() || !Managers::FocusManager::HasInstance())
    {
        return Missing("UpdateCamera", "no world");
    }
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    Attr::Attribute key(Attr::Id, zString(RemoteCamera));
    // The entity is made on the first command and found by its "Id" on later ones, so repeated
    // updates move one camera instead of adding more.
    if (!entities->HasLiveEntityByAttr(key))
    {
        Managers::CategoryManager* categories = Managers::CategoryManager::Instance();
        Managers::FactoryManager* factory = Managers::FactoryManager::Instance();
        // Everything the factory call needs is asked for beforehand, so a world without this
        // blueprint, category or template gives a log line and stays unchanged.
        if (!factory->HasBluePrint(RemoteCamera) || !categories->HasCategory(RemoteCamera) ||
            !categories->HasTemplateTable(RemoteCamera) || !categories->GetTemplate(RemoteCamera, RemoteCamera).IsValid())
        {
            return Missing("UpdateCamera", "the world has no \"RemoteCamera\" blueprint and template");
        }
        Ptr<Game::Entity> made = factory->CreateEntityByTemplate(RemoteCamera, RemoteCamera, Game::Entity::LivePool);
        entities->AttachEntity(made);
    }
    // Looked up again even when it was just made: the "Id" comes from the template, and only an
    // entity found by that key will be found by the next command too.
    Game::Entity* camera = entities->GetEntityByAttr(key, true, false);
    if (0 == camera)
    {
        return Missing("UpdateCamera", "the remote camera entity has no \"Id\" \"RemoteCamera\"");
    }
    // Both properties are required before the focus is handed over; otherwise the focus stays
    // where it was.
    if (!camera->HasProperty(Properties::InputProperty::RTTI) || !camera->HasProperty(Properties::CameraProperty::RTTI))
    {
        return Missing("UpdateCamera", "the remote camera entity cannot take the focus (no input or camera property)");
    }
    Managers::FocusManager::Instance()->SetFocusEntity(camera);
    // The camera is moved through the message, not by setting the entity's matrix, so all its
    // properties hear of the change.
    Ptr<Message::SetTransform> msg = Message::SetTransform::Create();
    msg->SetMatrix(transform);
    camera->SendSync(msg.get());
    return true;
}

//------------------------------------------------------------------------------
bool
ToggleDebug::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "toggledebug");
    if (!HasArgs(args, { "type" }))
    {
        return false;
    }
    // Outside a game state the command counts as done and changes nothing. The argument check
    // comes first, so a missing "type" fails in every state.
    if (0 == CurrentGameState())
    {
        return true;
    }
    if (!Managers::DebugManager::HasInstance())
    {
        return Missing("ToggleDebug", "no debug manager");
    }
    Managers::DebugManager* debug = Managers::DebugManager::Instance();
    // The words are compared exactly, including case. A word that is not listed toggles nothing
    // and the command still returns true.
    const zString& type = args.GetString("type");
    if (type == "graphics")
    {
        debug->ToggleFlags(1);
    }
    else if (type == "physics")
    {
        debug->ToggleFlags(2);
    }
    else if (type == "navigation")
    {
        debug->ToggleFlags(8);
    }
    else if (type == "game")
    {
        // "game" is the one word that covers two flags, toggled by two separate calls.
        debug->ToggleFlags(16);
        debug->ToggleFlags(128);
    }
    else if (type == "fov")
    {
        debug->ToggleFlags(32);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
DeleteEntity::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "deleteentity");
    if (!HasArgs(args, { "id" }))
    {
        return false;
    }
    const zString& id = args.GetString("id");
    // An empty id is accepted as nothing to delete. The same goes for an id that matches neither
    // kind of object below, so deleting something twice is no error.
    if (id.IsEmpty())
    {
        return true;
    }
    // Environment objects are kept by their own manager and are asked for first. If an environment
    // object and an entity shared an id, only the environment object would go.
    if (Managers::EnvEntityManager::HasInstance() && Managers::EnvEntityManager::Instance()->HasEnvEntity(id))
    {
        Managers::EnvEntityManager::Instance()->DeleteEnvEntity(id);
    }
    else if (Game::Entity* e = EntityById(id))
    {
        Managers::EntityManager::Instance()->RemoveEntity(e);
    }
    return true;
}

//------------------------------------------------------------------------------
bool
CutsceneControl::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "cutscenecontrol");
    if (!HasArgs(args, { "id", "cmd" }))
    {
        return false;
    }
    // An unknown id is no failure: the command returns true and sends nothing.
    Game::Entity* e = EntityById(args.GetString("id"));
    if (0 == e)
    {
        return true;
    }
    const zString& cmd = args.GetString("cmd");
    const zString id = e->GetString(Attr::_ID);
    struct Command
    {
        const char* name;
        const char* log;
        int code;
    };
    // These three commands differ only in the log text and the message code, so another of the
    // same kind needs just a row. Each log text must keep exactly one %s, since it is passed to
    // z_printf as the format with the id as its only argument.
    static const Command Commands[] = {
        { "play", "CutsceneControl::PlayCutscene(%s)\n", Message::CutsceneControl::Play },
        { "pause", "CutsceneControl::PauseCutscene(%s)\n", Message::CutsceneControl::Pause },
        { "rewind", "CutsceneControl::RewindCutscene(%s)\n", Message::CutsceneControl::Rewind },
    };
    for (const Command& c : Commands)
    {
        if (cmd == c.name)
        {
            z_printf(c.log, id.Get());
            Ptr<Message::CutsceneControl> msg = Message::CutsceneControl::Create();
            msg->SetCommand(c.code);
            e->SendSync(msg.get());
            return true;
        }
    }
    // "update" stands apart from the table because it needs one more argument and sends a
    // different message. Any other word falls through to the true at the end.
    if (cmd == "update")
    {
        if (!HasArgs(args, { "animName" }))
        {
            return false;
        }
        z_printf("CutsceneControl::UpdateCutscene(%s)\n", id.Get());
        Ptr<Message::AnimUpdate> msg = Message::AnimUpdate::Create();
        msg->SetAnimationName(args.GetString("animName"));
        e->SendSync(msg.get());
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    The level is checked before the state switch: a name that could leave
    the database's levels, or a level the world database does not hold,
    leaves the running game as it is.
*/
bool
LoadLevelCommand::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "loadlevelcommand");
    if (!HasArgs(args, { "level" }))
    {
        return false;
    }
    const zString& level = args.GetString("level");
    // The name is checked before the game state is asked for, so a refused name returns false even
    // when no game is running.
    if (!IsSafeName(level))
    {
        z_printf("Remote::LoadLevelCommand: level name '%s' refused!\n", Core::QuotedText(level.Get()).Get());
        return false;
    }
    Application::GameStateHandler* game = CurrentGameState();
    if (0 == game)
    {
        return true;
    }
    if (!Db2::DbServer::HasInstance() || !Db2::DbServer::Instance()->IsGameDatabaseOpen() ||
        !Managers::CategoryManager::HasInstance() || !Managers::CategoryManager::Instance()->HasLevel(level))
    {
        z_printf("Remote::LoadLevelCommand: there is no level '%s'; the game goes on!\n", Core::QuotedText(level.Get()).Get());
        return false;
    }
    // Mode and level name are set before the state is requested, so both are in place when the
    // switch happens. The state asked for is the handler's own, which is already the current one:
    // the game state is entered anew with the other level.
    game->SetSetupMode(Application::GameStateHandler::NewGame);
    game->SetLevelName(level);
    Application::App::Instance()->SetState(game->GetName());
    return true;
}

//------------------------------------------------------------------------------
bool
SetCamKeyRequest::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "setcamkeyrequest");
    // The level may be absent, and it may have no camera; both end in the same log line.
    Graphics::Level* level = Util::GfxLevel::Get();
    Graphics::CameraEntity* camera = level ? level->GetCamera() : 0;
    if (0 == camera)
    {
        return Missing("SetCamKeyRequest", "no level camera");
    }
    // The answer travels as a separate notice with the camera's present transform; the return
    // value only says that it was sent.
    RemoteServer::Instance()->Send(Notify::SetCameraKey(camera->GetTransform()));
    return true;
}

//------------------------------------------------------------------------------
namespace
{
/// "attr" texts that only mean false; any other text is true
bool
AttrBool(const zString& text)
{
    // The result of ParseBoolText chooses between the parsed value and true. "off" gives false,
    // "no" gives false, while "maybe" and an empty text give true.
    bool v = true;
    return ParseBoolText(text, v) ? v : true;
}

/// the attribute an "attr" argument gives; false (with a log line) when it
/// cannot be used, true with an invalid id when it names no attribute or one
/// of a kind the command skips
bool
ParseAttrArg(const zString& arg, Attr::Attribute& attr)
{
    // The form is "name#value". For "Speed#2.5" the pieces are "Speed" and "2.5"; without a "#"
    // the value is empty, and anything after a second "#" is ignored.
    Util::Array<zString> pieces = arg.Tokenize("#");
    if (pieces.IsEmpty())
    {
        z_printf("Remote::CreateEntity: an empty 'attr'!\n");
        return false;
    }
    const zString& name = pieces[0];
    const zString value = (pieces.Size() > 1) ? pieces[1] : zString();
    // An unregistered name returns true and leaves the attribute invalid. The caller skips it by
    // testing the id, so one unknown attribute does not stop the entity from being made.
    if (!Attr::AttrId::IsValidAttrName(name))
    {
        return true;
    }
    Attr::AttrId id(name);
    // The registered type decides how the text is read, not the look of the text. A type without a
    // case leaves the attribute invalid, which the caller skips like an unknown name.
    switch (id.GetValueType())
    {
        case Attr::IntType: attr = Attr::Attribute(id, value.AsInt()); break;
        case Attr::FloatType: attr = Attr::Attribute(id, value.AsFloat()); break;
        case Attr::BoolType: attr = Attr::Attribute(id, AttrBool(value)); break;
        case Attr::StringType: attr = Attr::Attribute(id, value); break;
        case Attr::Vector3Type:
        case Attr::Vector4Type:
        case Attr::Matrix44Type:
        {
            // The count follows from the type: 3, 4 or 16. It is checked before the conversion, so
            // "1 2" for a three-part vector is refused with a log line instead of being converted.
            const int count = (Attr::Vector3Type == id.GetValueType()) ? 3 : ((Attr::Vector4Type == id.GetValueType()) ? 4 : 16);
            if (!IsNumberList(value, count))
            {
                z_printf("Remote::CreateEntity: the attribute '%s' needs %d numbers, not '%s'!\n", Core::QuotedText(name.Get()).Get(), count,
                         Core::QuotedText(value.Get()).Get());
                return false;
            }
            if (3 == count)
                attr = Attr::Attribute(id, value.AsVector3());
            else if (4 == count)
                attr = Attr::Attribute(id, value.AsVector4());
            else
                attr = Attr::Attribute(id, value.AsMatrix44());
            break;
        }
        default: break;
    }
    return true;
}

/// sets or replaces the attribute of the same id
void
SetAttr(Util::Array<Attr::Attribute>& attrs, const Attr::Attribute& a)
{
    // Keeps at most one entry per id. The last value wins but stays in the place of the first, so
    // a value set later by the handler overrides one sent by the peer.
    for (Attr::Attribute& have : attrs)
    {
        if (have.GetAttrId() == a.GetAttrId())
        {
            have = a;
            return;
        }
    }
    attrs.Append(a);
}

/// resource names a peer sends stay in their folders
bool
SafeResource(const Attr::Attribute& a)
{
    // Three attributes name resources. "SkyTexture" has a rule of its own; "Graphics" and
    // "Physics" use IsSafeName. Empty names pass, since they name no resource, and other
    // attributes are not looked at.
    const bool sky = a.GetAttrId() == Attr::SkyTexture;
    if (((a.GetAttrId() == Attr::Graphics) || (a.GetAttrId() == Attr::Physics) || sky) && !a.GetString().IsEmpty() &&
        !(sky ? Properties::AmbienceBubbleProperty::IsSafeSkyTexture(a.GetString()) : IsSafeName(a.GetString())))
    {
        z_printf("Remote::CreateEntity: the resource name '%s' is refused!\n", Core::QuotedText(a.GetString().Get()).Get());
        return false;
    }
    return true;
}
} // namespace

/**
    Everything here comes from a peer: an unknown category or template, a
    "Tree" template without "Graphics", an empty "attr", a vector or matrix
    of the wrong count, or a resource name that could leave its folder is
    a log line and "<error>". Only registered attributes are written.
*/
bool
CreateEntity::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "createentity");
    if (!HasArgs(args, { "category", "template", "id" }))
    {
        return false;
    }
    const zString& category = args.GetString("category");
    const zString& templ = args.GetString("template");
    const zString& id = args.GetString("id");
    if (category.IsEmpty() || id.IsEmpty())
    {
        return Missing("CreateEntity", "an empty 'category' or 'id'");
    }
    matrix44 transform;
    if (args.HasArg("transform"))
    {
        if (!IsValidMatrixText(args.GetString("transform")))
        {
            z_printf("Remote::CreateEntity: 'transform' is not 16 numbers: '%s'!\n", Core::QuotedText(args.GetString("transform").Get()).Get());
            return false;
        }
        transform = args.GetMatrix44("transform");
    }
    // All "attr" arguments are parsed before anything is created, so one bad entry refuses the
    // command and leaves the world as it was. They are walked by index because the same argument
    // name may occur many times.
    Util::Array<Attr::Attribute> attrs;
    for (int i = 0; i < args.GetNumArgs(); i++)
    {
        if (args.GetArgName(i) != "attr")
        {
            continue;
        }
        Attr::Attribute a;
        if (!ParseAttrArg(args.GetStringAtIndex(i), a))
        {
            return false;
        }
        // An invalid id here means ParseAttrArg chose to skip the entry, not that it failed.
        if (a.GetAttrId().IsValid())
        {
            if (!SafeResource(a))
            {
                return false;
            }
            SetAttr(attrs, a);
        }
    }
    if (!Managers::CategoryManager::HasInstance() || !Managers::EntityManager::HasInstance())
    {
        return Missing("CreateEntity", "no world");
    }
    Managers::CategoryManager* categories = Managers::CategoryManager::Instance();

    // For this category the template argument is not a template but a resource name, which is why
    // it is checked with IsSafeName and not looked up.
    if (category == "_Environment")
    {
        if (!Managers::EnvEntityManager::HasInstance() || !categories->HasCategory(category))
        {
            return Missing("CreateEntity", "no environment objects in this world");
        }
        if (!IsSafeName(templ))
        {
            z_printf("Remote::CreateEntity: the resource name '%s' is refused!\n", Core::QuotedText(templ.Get()).Get());
            return false;
        }
        Managers::EnvEntityManager* env = Managers::EnvEntityManager::Instance();
        if (!env->HasEnvEntity(id))
        {
            // Set after the peer's own attributes, so these four replace any "Graphics",
            // "Physics", "_ID" or "Transform" sent as "attr". The one name serves both graphics
            // and physics.
            SetAttr(attrs, Attr::Attribute(Attr::Graphics, templ));
            SetAttr(attrs, Attr::Attribute(Attr::Physics, templ));
            SetAttr(attrs, Attr::Attribute(Attr::_ID, id));
            SetAttr(attrs, Attr::Attribute(Attr::Transform, transform));
            env->CreateEnvEntityFromAttrs(attrs);
        }
        // Runs for new and existing objects alike. An existing one is only moved; its resources
        // and the attributes sent along are not applied.
        env->SetEnvEntityTransform(id, transform);
        return true;
    }

    if (category == "Tree")
    {
        // the tree server takes trees only while a level's trees are loaded
        if (!Vavezi2::TreeServer::HasInstance() || !Vavezi2::TreeServer::Instance()->IsValid() ||
            !Vavezi2::TreeServer::Instance()->IsLoaded() || !categories->HasCategory(category))
        {
            return Missing("CreateEntity", "no trees in this world");
        }
        Vavezi2::TreeServer* trees = Vavezi2::TreeServer::Instance();
        const Util::StringAtom treeId(id.Get());
        Ptr<Vavezi2::TreeInstance> tree;
        // A known tree is only moved, and its template is not read. The attributes parsed above
        // play no part for trees.
        if (trees->HasTreeInstance(treeId))
        {
            tree = trees->GetTreeInstance(treeId);
        }
        else
        {
            Managers::CategoryManager::Entry t = categories->GetTemplate(category, templ);
            if (!t.IsValid())
            {
                return true;
            }
            // The column is tested first because a template table need not have "Graphics". A
            // missing column and an empty cell both end as an empty name, which is refused below.
            const zString graphics = t.Values()->HasColumn(Attr::Graphics) ? t.Values()->GetString(Attr::Graphics, t.GetRowIndex())
                                                                          : zString();
            if (graphics.IsEmpty() || !IsSafeName(graphics))
            {
                z_printf("Remote::CreateEntity: the tree template '%s' has no usable \"Graphics\" entry!\n", Core::QuotedText(templ.Get()).Get());
                return false;
            }
            tree = trees->CreateTreeInstance(Util::StringAtom(graphics.Get()), treeId, Util::StringAtom(""), transform);
        }
        if (tree.isvalid())
        {
            trees->MoveTreeInstance(treeId, transform);
        }
        return true;
    }

    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    // An entity that already has this id is updated in place. Its category and template arguments
    // are then not used, apart from the checks at the top.
    Ptr<Game::Entity> entity = EntityById(id);
    const bool existed = entity.isvalid();
    if (!existed)
    {
        if (!Managers::FactoryManager::HasInstance() || !Managers::FactoryManager::Instance()->HasBluePrint(category) ||
            !categories->HasCategory(category))
        {
            z_printf("Remote::CreateEntity: there is no category '%s'!\n", Core::QuotedText(category.Get()).Get());
            return false;
        }
        Managers::FactoryManager* factory = Managers::FactoryManager::Instance();
        // With a template the entity starts from the template's values and the sent attributes are
        // written over them below. Without one it is made from the sent attributes directly.
        if (templ.IsValid())
        {
            if (!categories->GetTemplate(category, templ).IsValid())
            {
                z_printf("Remote::CreateEntity: the category '%s' has no template '%s'!\n", Core::QuotedText(category.Get()).Get(), Core::QuotedText(templ.Get()).Get());
                return false;
            }
            entity = factory->CreateEntityByTemplate(category, templ, Game::Entity::LivePool);
        }
        else
        {
            entity = factory->CreateEntityByAttrs(category, attrs, Game::Entity::LivePool);
        }
        if (!entity.isvalid())
        {
            return Missing("CreateEntity", "the entity could not be made");
        }
    }
    // registered attributes the row lacks get their column first
    SetAttr(attrs, Attr::Attribute(Attr::_ID, id));
    for (const Attr::Attribute& a : attrs)
    {
        // A category row need not have a column for every registered attribute, so the column is
        // added before the value is written. An entity without an attribute table skips this step.
        if (!entity->HasAttr(a.GetAttrId()) && entity->GetAttrTable())
        {
            entity->GetAttrTable()->AddColumn(a.GetAttrId());
        }
        entity->SetAttr(a);
    }
    // Sent after the attributes, so the "transform" argument has the last word over a "Transform"
    // given as "attr".
    Ptr<Message::SetTransform> msg = Message::SetTransform::Create();
    msg->SetMatrix(transform);
    entity->SendSync(msg.get());
    // An existing entity is already running and has to be told that its attributes changed. A new
    // one is attached only now, so it joins the world with its attributes and transform already
    // set.
    if (existed)
    {
        Ptr<Message::AttributesUpdated> updated = Message::AttributesUpdated::Create();
        entity->SendSync(updated.get());
    }
    else
    {
        entities->AttachEntity(entity);
    }
    return true;
}

//------------------------------------------------------------------------------
namespace
{
/// a bool argument; false (with a log line) when it is missing or none of the six words
bool
BoolArg(const Util::CmdLineArgs& args, const char* name, bool& value)
{
    if (!HasArgs(args, { name }))
    {
        return false;
    }
    // Stricter than the "attr" bools: here a text outside the known words is an error, so a
    // mistyped switch never counts as true.
    if (!ParseBoolText(args.GetString(name), value))
    {
        z_printf("Remote::SequencerCommand: '%s' is not a bool: '%s'!\n", Core::QuotedText(name).Get(), Core::QuotedText(args.GetString(name).Get()).Get());
        return false;
    }
    return true;
}
} // namespace

bool
SequencerCommand::HandleCommand(const Util::CmdLineArgs& args)
{
    z_assert(args.GetCmdName() == "sequencercommand");
    if (!Managers::SequencerManager::HasInstance())
    {
        return Missing("SequencerCommand", "no sequencer manager");
    }
    Managers::SequencerManager* manager = Managers::SequencerManager::Instance();
    // Outside edit mode every command is accepted and ignored. This comes before the argument
    // checks, so even an incomplete command returns true then.
    if (Managers::SequencerManager::Editing != manager->GetEditMode())
    {
        return true;
    }
    if (!HasArgs(args, { "command" }))
    {
        return false;
    }
    const zString& command = args.GetString("command");
    // A plain pointer that keeps nothing alive. "quit" uses it for the last time before the edited
    // sequence is discarded.
    Sequencer::TrackSequencer* seq = manager->GetEditedSequencer().get();
    bool flag = false;
    if (command == "play")
    {
        // The argument is checked before the sequencer is touched, so a bad "repeat" does not
        // start playback.
        if (!BoolArg(args, "repeat", flag))
            return false;
        seq->SetRepeat(flag);
        seq->Play();
    }
    else if (command == "pause")
    {
        seq->Pause();
    }
    else if ((command == "stop") || (command == "quit"))
    {
        // "quit" is "stop" plus giving up the edited sequence. Playback is halted first, then the
        // position goes back and the repeat counter is set to 1.
        seq->Pause();
        seq->Rewind();
        seq->SetRepeatCounter(1);
        if (command == "quit")
        {
            manager->DiscardEditedSequence();
        }
    }
    else if (command == "goto")
    {
        if (!HasArgs(args, { "frame" }))
            return false;
        // The frame is read as a whole number and widened to float, so positions between frames
        // cannot be reached with this command.
        seq->SetPlaybackPosition((float)args.GetInt("frame"));
    }
    else if (command == "settrackbarselection")
    {
        if (!HasArgs(args, { "ids" }))
            return false;
        Util::Array<zString> pieces = args.GetString("ids").Tokenize(";");
        // The ids are collected first and handed over together. With "a;b;c", a bad "c" returns
        // false and the earlier selection stays, although "a" and "b" were good.
        Util::Array<zGuid> guids;
        for (const zString& p : pieces)
        {
            zGuid g = zGuid::FromString(p);
            if (!g.IsValid())
            {
                z_printf("Remote::SequencerCommand: '%s' is not a GUID!\n", Core::QuotedText(p.Get()).Get());
                return false;
            }
            guids.Append(g);
        }
        manager->SetTrackBarSelection(guids);
    }
    else if (command == "setcameramode")
    {
        if (!HasArgs(args, { "mode" }))
            return false;
        // The mode words are compared exactly: "Static" becomes 0 and "Local" becomes 1, while
        // "static" is refused.
        const zString& mode = args.GetString("mode");
        if (mode == "Static")
            manager->SetCameraMode(0);
        else if (mode == "Local")
            manager->SetCameraMode(1);
        else
        {
            z_printf("Remote::SequencerCommand: Not a valid camera mode: '%s'!\n", Core::QuotedText(mode.Get()).Get());
            return false;
        }
    }
    else if (command == "setcameratotrackbar")
    {
        manager->FocusCameraOnSelection();
    }
    else if (command == "adoptcameratransform")
    {
        manager->SendCameraKey(true);
    }
    else if (command == "insertkey")
    {
        if (!BoolArg(args, "keyAll", flag))
            return false;
        manager->SendTransformKeys(flag, false);
    }
    else if (command == "iskeyall")
    {
        if (!BoolArg(args, "isKeyAll", flag))
            return false;
        manager->SetKeyAllTrackBars(flag);
    }
    else if (command == "animpatheditorenabled")
    {
        if (!BoolArg(args, "animPathEditorEnabled", flag))
            return false;
        manager->GetAnimPathEditor()->SetEnabled(flag);
    }
    else if (command == "updateAnim")
    {
        if (!HasArgs(args, { "guid" }))
            return false;
        zGuid g = zGuid::FromString(args.GetString("guid"));
        // An invalid id, an unknown track bar or one that is no character track bar reloads
        // nothing, and the command still returns true. The type test has to stay before the
        // static_cast.
        if (g.IsValid())
        {
            Ptr<Sequencer::TrackBar> bar = seq->FindTrackBar(g);
            if (bar.isvalid() && bar->IsA(Sequencer::CharacterBaseTrackBar::RTTI))
            {
                static_cast<Sequencer::CharacterBaseTrackBar*>(bar.get())->ReloadAnimation();
            }
        }
    }
    // Also reached by a command word that none of the branches knows, so such a word is ignored
    // without a log line.
    return true;
}

//------------------------------------------------------------------------------
bool
CreateSequence::HandleCommand(zStream& stream)
{
    if (!Managers::SequencerManager::HasInstance())
    {
        return Missing("CreateSequence", "no sequencer manager");
    }
    // Moves the stream down to the element the loader reads from, so LoadEditedSequence expects to
    // start at "TrackEditor" and not at its parent.
    if (!stream.SetToFirstChild("TrackEditor"))
    {
        return Missing("CreateSequence", "\"Command\" without a \"TrackEditor\"");
    }
    bool ok = Managers::SequencerManager::Instance()->LoadEditedSequence(stream);
    // The result is already kept in "ok", so clearing here loses nothing. It stops an error met
    // while loading from sticking to the stream for whoever reads it next.
    stream.ClearError();
    if (!ok)
    {
        z_printf("Remote::CreateSequence: the sequence does not load!\n");
    }
    return ok;
}

//------------------------------------------------------------------------------
bool
UpdatedSequenceData::HandleCommand(zStream& stream)
{
    if (!Managers::SequencerManager::HasInstance())
    {
        return Missing("UpdatedSequenceData", "no sequencer manager");
    }
    if (!stream.SetToFirstChild("UpdatedData"))
    {
        return Missing("UpdatedSequenceData", "\"Command\" without an \"UpdatedData\"");
    }
    // The handler is made for this one command and released with the Ptr at the end of the
    // function, so nothing carries over between two updates.
    Ptr<Sequencer::RemoteXmlHandler> handler = Sequencer::RemoteXmlHandler::Create();
    bool ok = handler->HandleXml(stream);
    // As in CreateSequence, the error state is cleared only after the result was taken. A failure
    // is passed on by the return value alone, without a log line at this point.
    stream.ClearError();
    return ok;
}
} // namespace Remote
