//------------------------------------------------------------------------------
//  zsceneserver_render.cc
//  Opening, frame preparation and presenting.
//------------------------------------------------------------------------------
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"

//------------------------------------------------------------------------------
zSceneServer::~zSceneServer()
{
    z_assert(!this->inBeginScene);
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
bool
zSceneServer::Open()
{
    z_assert(!this->isOpen);
    zGfxServer2* gfx = zGfxServer2::Instance();
    bool displayOpened = gfx->OpenDisplay();
    z_assert(displayOpened);
    if (zShadowServer2::HasInstance())
    {
        zShadowServer2::Instance()->Open();
    }
    this->occlusionQuery = gfx->NewOcclusionQuery();
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zSceneServer::Close()
{
    z_assert(this->isOpen);
    z_assert(this->occlusionQuery);
    this->occlusionQuery->Release();
    this->occlusionQuery = 0;
    if (zShadowServer2::HasInstance() && zShadowServer2::Instance()->IsOpen())
    {
        zShadowServer2::Instance()->Close();
    }
    zGfxServer2::Instance()->CloseDisplay();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zSceneServer::RenderScene()
{
    this->DistributeGroups();
    this->LoadNodeResources();
    this->ComputeLightRegions();
    this->SortBuckets();
}

//------------------------------------------------------------------------------
void
zSceneServer::PresentScene()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    if (DebugOff != this->renderDebug)
    {
        this->DrawLightRectangles();
        this->DrawNodeDebug();
    }
    gfx->FrameHook();
    gfx->DrawTextBuffer();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
}
