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
#include "framework/properties/cameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/remotexmlhandler.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/util/cmdlineargs.h"
#include "framework/util/gfxlevel.h"
#include "platform/cnumber.h"
#include <cstring>

FoundationImplementClass(Remote::TogglePause, Remote::CommandHandler)
FoundationImplementClass(Remote::UpdateCamera, Remote::CommandHandler)
FoundationImplementClass(Remote::ToggleDebug, Remote::CommandHandler)
FoundationImplementClass(Remote::DeleteEntity, Remote::CommandHandler)
FoundationImplementClass(Remote::CutsceneControl, Remote::CommandHandler)
FoundationImplementClass(Remote::LoadLevelCommand, Remote::CommandHandler)
FoundationImplementClass(Remote::SetCamKeyRequest, Remote::CommandHandler)
FoundationImplementClass(Remote::CreateSequence, Remote::XmlCommandHandler)
FoundationImplementClass(Remote::UpdatedSequenceData, Remote::XmlCommandHandler)

namespace Remote
{
namespace
{
const char* const RemoteCamera = "RemoteCamera";

/// the required arguments are there; else a log line
bool
HasArgs(const Util::CmdLineArgs& args, std::initializer_list<const char*> names)
{
    for (const char* n : names)
    {
        if (!args.HasArg(n))
        {
            z_printf("Remote::%s: argument '%s' missing in '%s'!\n", args.GetCmdName().Get(), n, args.GetCmdLine().Get());
            return false;
        }
    }
    return true;
}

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
    if (!Managers::EntityManager::HasInstance() || id.IsEmpty())
    {
        return 0;
    }
    return Managers::EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::_ID, id), true, false);
}

/// the current state's handler as a game state, or null
Application::GameStateHandler*
CurrentGameState()
{
    if (!Application::App::HasInstance() || Application::App::Instance()->GetCurrentState().IsEmpty())
    {
        return 0;
    }
    Application::App* app = Application::App::Instance();
    Application::StateHandler* h = app->FindStateHandlerByName(app->GetCurrentState());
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
    Util::Array<zString> tokens = text.Tokenize(", \t");
    if (16 != tokens.Size())
    {
        return false;
    }
    for (const zString& t : tokens)
    {
        char* end = 0;
        Platform::StrToDoubleC(t.Get(), &end);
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
    if (args.HasArg("transform"))
    {
        if (!IsValidMatrixText(args.GetString("transform")))
        {
            z_printf("Remote::UpdateCamera: 'transform' is not 16 numbers: '%s'!\n", args.GetString("transform").Get());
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
    if (!entities->HasLiveEntityByAttr(key))
    {
        Managers::CategoryManager* categories = Managers::CategoryManager::Instance();
        Managers::FactoryManager* factory = Managers::FactoryManager::Instance();
        if (!factory->HasBluePrint(RemoteCamera) || !categories->HasCategory(RemoteCamera) ||
            !categories->HasTemplateTable(RemoteCamera) || !categories->GetTemplate(RemoteCamera, RemoteCamera).IsValid())
        {
            return Missing("UpdateCamera", "the world has no \"RemoteCamera\" blueprint and template");
        }
        Ptr<Game::Entity> made = factory->CreateEntityByTemplate(RemoteCamera, RemoteCamera, Game::Entity::LivePool);
        entities->AttachEntity(made);
    }
    Game::Entity* camera = entities->GetEntityByAttr(key, true, false);
    if (0 == camera)
    {
        return Missing("UpdateCamera", "the remote camera entity has no \"Id\" \"RemoteCamera\"");
    }
    if (!camera->HasProperty(Properties::InputProperty::RTTI) || !camera->HasProperty(Properties::CameraProperty::RTTI))
    {
        return Missing("UpdateCamera", "the remote camera entity cannot take the focus (no input or camera property)");
    }
    Managers::FocusManager::Instance()->SetFocusEntity(camera);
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
    if (0 == CurrentGameState())
    {
        return true;
    }
    if (!Managers::DebugManager::HasInstance())
    {
        return Missing("ToggleDebug", "no debug manager");
    }
    Managers::DebugManager* debug = Managers::DebugManager::Instance();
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
    if (id.IsEmpty())
    {
        return true;
    }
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
    if (!IsSafeName(level))
    {
        z_printf("Remote::LoadLevelCommand: level name '%s' refused!\n", level.Get());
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
        z_printf("Remote::LoadLevelCommand: there is no level '%s'; the game goes on!\n", level.Get());
        return false;
    }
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
    Graphics::Level* level = Util::GfxLevel::Get();
    Graphics::CameraEntity* camera = level ? level->GetCamera() : 0;
    if (0 == camera)
    {
        return Missing("SetCamKeyRequest", "no level camera");
    }
    RemoteServer::Instance()->Send(Notify::SetCameraKey(camera->GetTransform()));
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
    if (!stream.SetToFirstChild("TrackEditor"))
    {
        return Missing("CreateSequence", "\"Command\" without a \"TrackEditor\"");
    }
    bool ok = Managers::SequencerManager::Instance()->LoadEditedSequence(stream);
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
    Ptr<Sequencer::RemoteXmlHandler> handler = Sequencer::RemoteXmlHandler::Create();
    bool ok = handler->HandleXml(stream);
    stream.ClearError();
    return ok;
}
} // namespace Remote
