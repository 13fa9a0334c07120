//------------------------------------------------------------------------------
//  hvmessages.cc
//------------------------------------------------------------------------------
#include "game/messages/hvmessages.h"

namespace Message
{
#define HvImplementMessage(type) \
    FoundationImplementClass(Message::type, Message::Msg); \
    MessageImplementId(type)

HvImplementMessage(BuildingSetBlinking);
HvImplementMessage(HvAttackMessage);
HvImplementMessage(HvCameraFollow);
HvImplementMessage(HvCameraValues);
HvImplementMessage(HvCancelMessage);
HvImplementMessage(HvLoadMessage);
HvImplementMessage(HvLockCamera);
HvImplementMessage(HvMoveMessage);
HvImplementMessage(HvResetCamButtons);
HvImplementMessage(HvResetCamRotation);
HvImplementMessage(HvRotateCamera);
HvImplementMessage(HvSetCameraCoi);
HvImplementMessage(HvShakeCamera);
HvImplementMessage(HvStopMessage);
HvImplementMessage(HvTurnMessage);
HvImplementMessage(HvUnloadMessage);
HvImplementMessage(KillOverheadLabel);
HvImplementMessage(PlaySound);
HvImplementMessage(HvSetDamageMessage);
HvImplementMessage(ShowUnitMarker);
HvImplementMessage(StopSound);
HvImplementMessage(UpdateHealthMessage);
HvImplementMessage(UpdateOwnerColor);
HvImplementMessage(UpdateShaderParams);

//------------------------------------------------------------------------------
HvMoveMessage::HvMoveMessage() {}
HvMoveMessage::~HvMoveMessage() {}

PlaySound::PlaySound() : name("ok_button"), category("Effect") {}
PlaySound::~PlaySound() {}

StopSound::StopSound() : name("ok_button") {}
StopSound::~StopSound() {}

UpdateShaderParams::UpdateShaderParams() {}
UpdateShaderParams::~UpdateShaderParams() {}

bool
UpdateShaderParams::IsHandledParameter() const
{
    return MatEmissiveIntensity == this->parameter || DiffMap0 == this->parameter || EmsvMap0 == this->parameter;
}
} // namespace Message
