#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::VideoAppServer
    The application's "Video" slot: once a frame it lets the engine's video
    server (opened by the graphics) show its movie.
*/
#include "framework/application/appserver.h"

namespace Application
{
class VideoAppServer : public AppServer
{
    FoundationDeclareClass(VideoAppServer);
public:
    bool Trigger() override;
};
} // namespace Application
