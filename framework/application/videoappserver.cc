//------------------------------------------------------------------------------
//  videoappserver.cc
//------------------------------------------------------------------------------
#include "framework/application/videoappserver.h"
#include "engine/video/zvideoserver.h"

namespace Application
{
// Passes the frame's trigger to the engine's video server, which WindowGraphics opens and closes,
// so this slot has no Open or Close of its own.
FoundationImplementClass(Application::VideoAppServer, Application::AppServer);
ApplicationRegisterServer("Video", Application::VideoAppServer, true);

//------------------------------------------------------------------------------
bool
VideoAppServer::Trigger()
{
    if (zVideoServer::HasInstance() && zVideoServer::Instance()->IsOpen())
    {
        zVideoServer::Instance()->Trigger();
    }
    // True in either case, so a missing or closed video server goes unnoticed.
    return true;
}
} // namespace Application
