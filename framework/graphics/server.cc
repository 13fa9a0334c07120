//------------------------------------------------------------------------------
//  server.cc
//------------------------------------------------------------------------------
#include "framework/graphics/server.h"
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/rectangle.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/misc/zcaptureserver.h"
#include "engine/scene/zsceneserver.h"
#include "engine/script/zscriptserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "engine/video/zvideoserver.h"
#include "framework/foundation/server.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/charshadowselector.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/managers/debugmanager.h"
#include "framework/graphics/visibilityserver.h"
#include "platform/timing/clock.h"

namespace Graphics
{
// Opens the graphics services in a fixed order, runs each rendered frame against the current level
// and takes the services down again. Open must come before SetLevel and BeginRender, and Close
// before the last reference goes, since the destructor asserts a closed server without a level. In
// a frame, BeginRender hands out the shadow distances and lets the level collect its entities,
// Render and RenderDebug draw, and EndRender presents the picture and stores the frame id. Render
// and EndRender rely on the level that BeginRender asserted, so they belong after a BeginRender
// that returned true.
FoundationImplementClass(Graphics::Server, Foundation::RefCounted);

Server* Server::Singleton = 0;

Server::Server() :
    isOpen(false),
    d3dStats(false),
    frameId(0),
    time(0.0),
    frameTime(0.0),
    statsStart(-1.0),
    statsFrames(0),
    statsFps(0.0),
    statsFrameMs(0.0),
    maxShadowCharacters(4),
    shadowFadeDistance(10.0f),
    shadowFadeLength(5.0f),
    shadowDistancesVarHandle(-1),
    pointOfInterest(0.0f, 0.0f, 0.0f)
{
    // One instance at a time: the constructor claims the static pointer and the destructor clears
    // it, after which another server may be created.
    z_assert(0 == Singleton);
    Singleton = this;
    // The handle is looked up once, here. If the variable server does not exist yet, it stays at
    // -1 and BeginRender skips the shadow variable for this object's whole life.
    if (zVariableServer::HasInstance())
    {
        this->shadowDistancesVarHandle = zVariableServer::Instance()->GetVariableHandleByName("ShadowDistances");
    }
}

Server::~Server()
{
    z_assert(!this->isOpen);
    z_assert2(!this->curLevel.isvalid(), "this->curLevel == 0");
    z_assert(Singleton);
    Singleton = 0;
}

Server*
Server::Instance()
{
    // Asserts instead of returning null; callers that may run without a graphics server ask
    // HasInstance first.
    z_assert(0 != Singleton);
    return Singleton;
}

void
Server::RunScriptHook(const char* procName)
{
    // Without a foundation server or a script server the hook is skipped silently, so Open and
    // Close also work without scripting.
    if (!Foundation::Server::HasInstance())
    {
        return;
    }
    zScriptServer* script = Foundation::Server::Instance()->GetScriptServer();
    if (!script)
    {
        return;
    }
    // the start-up script may leave the procedure out
    zString cmd;
    // The name is filled in twice, as the test and as the call: "OnGraphicsStartup" gives if
    // {[info procs OnGraphicsStartup] ne ""} { OnGraphicsStartup }. An undefined procedure thus
    // makes an empty command instead of a script error.
    cmd.Format("if {[info procs %s] ne \"\"} { %s }", procName, procName);
    zString result;
    script->Run(cmd.Get(), result);
}

//------------------------------------------------------------------------------
bool
Server::Open()
{
    z_assert(!this->isOpen);
    zGfxServer2* gfx = zGfxServer2::Instance();
    zSceneServer* scene = zSceneServer::Instance();
    this->isOpen = true;

    this->resourceManager = ResourceManager::Create();
    this->resourceManager->Open();
    this->visibilityServer = VisibilityServer::Create();
    this->visibilityServer->Open();
    this->charShadowSelector = CharShadowSelector::Create();
    this->charShadowSelector->SetMaxShadowCasters(this->maxShadowCharacters);

    // Feature set, display mode and statistics hint are handed over before scene->Open() below,
    // because that call opens the window and the device that they describe.
    if (this->featureSet.IsValid())
    {
        zGfxServer2::FeatureSet code = zGfxServer2::StringToFeatureSet(this->featureSet.Get());
        // prints "zGfxServer2: set feature set override to '%s'"
        gfx->SetFeatureSetOverride(code);
    }
    gfx->SetDisplayMode(this->displayMode);
    gfx->SetHint(zGfxServer2::CountStats, this->d3dStats);

    this->RunScriptHook("OnGraphicsStartup");

    // Read after the start-up hook, so a path that the hook stores through SetRenderPath still
    // counts. It has to be set before the scene server opens.
    if (this->renderPath.IsValid())
    {
        scene->SetRenderPathFilename(this->renderPath.Get());
    }
    scene->SetObeyLightLinks(true);
    if (!scene->Open())
    {
        z_error("Graphics::Server::Startup: Failed to open zSceneServer!");
        return false;
    }
    if (zVideoServer::HasInstance() && !zVideoServer::Instance()->IsOpen())
    {
        zVideoServer::Instance()->Open();
    }
    // The animation table is optional: a missing file costs a warning, animTable stays null, and
    // Open goes on.
    if (zFileServer2::Instance()->FileExists("data:tables/anims.xml"))
    {
        this->animTable = AnimTable::Create();
        this->animTable->Open();
    }
    else
    {
        z_printf("Graphics::Server::Open(): Warning, data:tables/anims.xml doesn't exist!\n");
    }

    // one cleared black frame before the first world frame
    if (gfx->BeginFrame())
    {
        if (gfx->BeginScene())
        {
            gfx->Clear(7, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            gfx->EndScene();
            gfx->PresentScene();
        }
        gfx->EndFrame();
    }
    return true;
}

void
Server::Close()
{
    z_assert(this->isOpen);
    // Goes first because SetLevel asserts an open server and uses the visibility server, both of
    // which end further down. The shutdown hook then runs without a level but with the scene
    // server still open.
    this->SetLevel(0);
    this->RunScriptHook("OnGraphicsShutdown");
    if (this->animTable.isvalid())
    {
        if (this->animTable->IsOpen())
        {
            this->animTable->Close();
        }
        this->animTable = 0;
    }
    this->charShadowSelector = 0;
    if (zVideoServer::HasInstance() && zVideoServer::Instance()->IsOpen())
    {
        zVideoServer::Instance()->Close();
    }
    zSceneServer::Instance()->Close();
    this->visibilityServer->Close();
    this->visibilityServer = 0;
    this->resourceManager->Close();
    this->resourceManager = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
Server::SetLevel(Level* level)
{
    z_assert(this->isOpen);
    // the new level's loaders attach its own boxes and clusters
    this->visibilityServer->RemoveAllBoxes();
    this->visibilityServer->RemoveAllClusters();
    // Replacing the pointer drops this server's reference to the previous level; passing null just
    // clears it.
    this->curLevel = level;
}

CameraEntity*
Server::GetCamera() const
{
    return this->curLevel.isvalid() ? this->curLevel->GetCamera() : 0;
}

void
Server::GetVisibilityParameters(const Foundation::Rtti& rtti, float& minDist, float& maxDist, float& minSize) const
{
    // Entries are keyed by the address of the Rtti object, so the match is for exactly this class:
    // a derived class without its own entry gets the defaults below, not the values of its base
    // class.
    IndexT i = this->visibilityParameters.FindIndex(&rtti);
    if (InvalidIndex == i)
    {
        minDist = 0.0f;
        maxDist = 1000.0f;
        minSize = 0.0f;
        return;
    }
    // The vector packs the three values in order: (5, 80, 0.02) comes back as minDist 5, maxDist
    // 80 and minSize 0.02.
    const vector3& v = this->visibilityParameters.ValueAtIndex(i);
    minDist = v.x;
    maxDist = v.y;
    minSize = v.z;
}

void
Server::SetVisibilityParameters(const Foundation::Rtti& rtti, const vector3& values)
{
    IndexT i = this->visibilityParameters.FindIndex(&rtti);
    if (InvalidIndex == i)
    {
        this->visibilityParameters.Add(&rtti, values);
    }
    else
    {
        // A second call for the same class replaces all three values; none of the old ones is
        // kept.
        this->visibilityParameters.ValueAtIndex(i) = values;
    }
}

//------------------------------------------------------------------------------
bool
Server::Trigger()
{
    return zGfxServer2::Instance()->Trigger();
}

bool
Server::BeginRender()
{
    z_assert(this->isOpen);
    z_assert2(this->curLevel.isvalid(), "this->curLevel != 0");
    // Nothing has been begun at this point, so the caller skips the frame without calling
    // EndRender.
    if (zGfxServer2::Instance()->InDialogBoxMode())
    {
        return false;
    }
    if ((this->shadowDistancesVarHandle >= 0) && zVariableServer::HasInstance())
    {
        zVariableContext& globals = zVariableServer::Instance()->GetGlobalVariableContext();
        zVariable* var = globals.GetVariable(this->shadowDistancesVarHandle);
        // The variable is written back as a whole, so all four components are needed. With the
        // constructor's values the first two are 10 and 5; the last two stay 0 unless the present
        // value is a four-component vector to copy them from.
        float v[4] = { this->shadowFadeDistance, this->shadowFadeLength, 0.0f, 0.0f };
        if (var && (zVariable::Vector4 == var->GetType()))
        {
            // the last two components are the shaders' business
            const float* old = var->GetVector4();
            v[2] = old[2];
            v[3] = old[3];
        }
        globals.SetVariable(zVariable(this->shadowDistancesVarHandle, v, true));
    }
    if (zShadowServer2::HasInstance())
    {
        // Shadows have faded out where the fade ends, at distance plus length: 10 + 5 = 15 with
        // the constructor's values.
        zShadowServer2::Instance()->SetMaxShadowDistance(this->shadowFadeDistance + this->shadowFadeLength);
    }
    // characters register for shadows while the level collects its entities
    this->charShadowSelector->Begin(this->pointOfInterest);
    const bool begun = this->curLevel->BeginRender();
    // Ends the selection before the result is looked at, so that Begin and End stay paired when
    // the level declines to render.
    this->charShadowSelector->End();
    if (begun)
    {
        return true;
    }
    // A level that did not begin is ended right here. The caller gets false and must not call
    // EndRender for this frame.
    this->curLevel->EndRender();
    return false;
}

void
Server::Render()
{
    this->curLevel->Render();
}

void
Server::RenderDebug()
{
    // Without a debug manager the flags are 0 and nothing is drawn. Bit 1 needs a level as well;
    // bit 256 draws from the visibility server, which exists as long as this server is open.
    int flags = Managers::DebugManager::HasInstance() ? Managers::DebugManager::Instance()->GetFlags() : 0;
    if ((flags & 1) && this->curLevel.isvalid())
    {
        this->curLevel->RenderDebug();
    }
    if (flags & 256)
    {
        this->visibilityServer->RenderDebug();
    }
}

zString
Server::GetStatsText() const
{
    const zGfxServer2::FrameStats& stats = zGfxServer2::Instance()->GetLastFrameStats();
    zString text;
    // The rate and time come from the last finished measuring span and are 0 until the first one
    // ends, while the two counts belong to a single frame.
    text.Format("%.1f fps  %.1f ms\n%d draws\n%d primitives", this->statsFps, this->statsFrameMs, stats.drawCalls,
                stats.primitives);
    return text;
}

//------------------------------------------------------------------------------
void
Server::RenderStats()
{
    // the rate over at least half a second of the wall clock: the frame
    // time the time sources hand on is clamped to a quarter second
    const double now = double(Platform::PerformanceCounter()) / double(Platform::PerformanceFrequency());
    // A negative start means that no span is running yet; a clock that went backwards restarts the
    // span too. The call that starts a span is not counted, so statsFrames counts the intervals
    // between calls.
    if (this->statsStart < 0.0 || now < this->statsStart)
    {
        this->statsStart = now;
        this->statsFrames = 0;
    }
    else
    {
        this->statsFrames++;
        double span = now - this->statsStart;
        if (span >= 0.5)
        {
            // With 30 intervals in 0.5 s this gives 60 fps and 1000 * 0.5 / 30 = 16.7 ms. The
            // count was just raised, so it is at least 1 in the division below.
            this->statsFps = this->statsFrames / span;
            this->statsFrameMs = 1000.0 * span / this->statsFrames;
            // The next span starts at this very moment, so no time is lost between two
            // measurements.
            this->statsStart = now;
            this->statsFrames = 0;
        }
    }
    // at the top, between the game's minimap at the left and its round
    // counter in the middle: clear of the info window at the right
    zGfxServer2::Instance()->DrawText(this->GetStatsText(), vector4(1.0f, 1.0f, 0.0f, 1.0f),
                                      rectangle(vector2(0.255f, 0.005f), vector2(0.445f, 1.0f)),
                                      zFont2::Top | zFont2::Left | zFont2::NoClip, true);
}

//------------------------------------------------------------------------------
void
Server::EndRender()
{
    // The text has to be drawn before the level ends its render and the scene is presented, or it
    // would miss this frame.
    if (this->d3dStats)
    {
        this->RenderStats();
    }
    this->curLevel->EndRender();
    zSceneServer::Instance()->PresentScene();
    if (zCaptureServer::HasInstance() && zCaptureServer::Instance()->IsCapturing())
    {
        zCaptureServer::Instance()->CaptureFrame();
    }
    // Read once per frame, at the end: until the next EndRender, GetFrameId keeps returning this
    // same number.
    this->frameId = zGfxServer2::Instance()->GetFrameId();
}
} // namespace Graphics
