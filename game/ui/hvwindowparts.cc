//------------------------------------------------------------------------------
//  hvwindowparts.cc
//------------------------------------------------------------------------------
#include "game/ui/hvwindowparts.h"

#include "framework/game/entity.h"
#include "framework/locale/localeserver.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvsoundservices.h"

namespace UI
{
namespace Parts
{
// Wraps locale lookup, label text and camera messages so that callers need no checks of their own:
// without a locale server the key comes back, and without a label, input manager or active camera
// nothing happens.
zString
Localized(const zString& key)
{
    if (Locale::LocaleServer::HasInstance())
    {
        return Locale::LocaleServer::Instance()->GetLocaleText(key);
    }
    return key;
}

void
SetText(TextLabel* label, const zString& text)
{
    if (label)
    {
        label->SetText(text);
    }
}

namespace
{
Game::Entity*
ActiveCamera()
{
    if (!Managers::HvInputManager::HasInstance())
    {
        return 0;
    }
    return Managers::HvInputManager::Instance()->GetActiveCamera();
}
} // namespace

// The camera is looked up anew on each call, so a lock and its release go to whichever camera is
// active at that moment.
void
LockCamera(bool lock)
{
    if (Game::Entity* camera = ActiveCamera())
    {
        Ptr<Message::HvLockCamera> msg = Message::HvLockCamera::Create();
        msg->lock = lock;
        camera->SendSync(msg.get_unsafe());
    }
}

void
StopCameraFollowing()
{
    if (Game::Entity* camera = ActiveCamera())
    {
        // The message goes out as created, with no entity set to follow.
        Ptr<Message::HvCameraFollow> msg = Message::HvCameraFollow::Create();
        camera->SendSync(msg.get_unsafe());
    }
}

void
ClickSound()
{
    HvSoundServices::Effect("ok_button");
}
} // namespace Parts
} // namespace UI
