#pragma once
//------------------------------------------------------------------------------
/**
    The remote tool server's commands. Each answers false ("<error>", with
    a log line) for arguments it cannot use: a missing required argument,
    a matrix that is not 16 numbers, a level or resource name that could
    leave its folder, a manager or camera that is not there.

    @class Remote::TogglePause        "togglepause": pauses or continues every clock
    @class Remote::UpdateCamera       "updatecamera [transform=M]": places and focuses the
                                      "RemoteCamera" entity, made from its blueprint first
    @class Remote::ToggleDebug        "toggledebug type=T": a debug-view flag, in a game state
    @class Remote::DeleteEntity       "deleteentity id=I": an environment object or entity by "_ID"
    @class Remote::CutsceneControl    "cutscenecontrol id=I cmd=C [animName=A]"
    @class Remote::LoadLevelCommand   "loadlevelcommand level=L": a new game on an existing level
    @class Remote::SetCamKeyRequest   "setcamkeyrequest": the camera as "SetCameraKeyHandler"
    @class Remote::CreateEntity       "createentity category=C template=T id=I [transform=M]
                                      [attr=NAME#VALUE ...]": an environment object ("_Environment"),
                                      a tree ("Tree") or an entity, made or moved by its "_ID"
    @class Remote::SequencerCommand   "sequencercommand command=C ...": playback, selection, camera,
                                      keying and the path editor of the edited sequence; only while
                                      the sequencer manager is editing (else "<ok>" and nothing)
    @class Remote::CreateSequence     XML "createsequence": the "TrackEditor" child becomes
                                      the edited sequence
    @class Remote::UpdatedSequenceData XML "updatedsequencedata": the "UpdatedData" child is
                                      applied to the edited sequence
*/
#include "framework/remote/remoteserver.h"

namespace Remote
{
#define RemoteDeclareCommand(name, base, arg)                                                                          \
    class name : public base                                                                                           \
    {                                                                                                                  \
        FoundationDeclareClass(name);                                                                                  \
    public:                                                                                                            \
        bool HandleCommand(arg) override;                                                                              \
    };

RemoteDeclareCommand(TogglePause, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(UpdateCamera, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(ToggleDebug, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(DeleteEntity, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(CutsceneControl, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(LoadLevelCommand, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(SetCamKeyRequest, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(CreateEntity, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(SequencerCommand, CommandHandler, const Util::CmdLineArgs& args)
RemoteDeclareCommand(CreateSequence, XmlCommandHandler, zStream& stream)
RemoteDeclareCommand(UpdatedSequenceData, XmlCommandHandler, zStream& stream)
#undef RemoteDeclareCommand

/// a level or resource name from a peer that stays in its folder: not
/// empty, no "..", no leading "/", no assign prefix, no "\"
bool IsSafeName(const zString& name);
/// 16 numbers separated by comma, blank or tab
bool IsValidMatrixText(const zString& text);
/// exactly count numbers separated by comma, blank or tab
bool IsNumberList(const zString& text, int count);
/// "1", "true", "yes", "on" and "0", "false", "no", "off" in any letter case; false for other texts
bool ParseBoolText(const zString& text, bool& value);
} // namespace Remote

FoundationRegisterClass(Remote::TogglePause)
FoundationRegisterClass(Remote::UpdateCamera)
FoundationRegisterClass(Remote::ToggleDebug)
FoundationRegisterClass(Remote::DeleteEntity)
FoundationRegisterClass(Remote::CutsceneControl)
FoundationRegisterClass(Remote::LoadLevelCommand)
FoundationRegisterClass(Remote::SetCamKeyRequest)
FoundationRegisterClass(Remote::CreateEntity)
FoundationRegisterClass(Remote::SequencerCommand)
FoundationRegisterClass(Remote::CreateSequence)
FoundationRegisterClass(Remote::UpdatedSequenceData)
