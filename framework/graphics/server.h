#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::Server

    The framework's front of the world renderer: owns the current graphics
    level and the graphics services (resource manager, animation table),
    opens the engine's scene server (window and device with it), and
    brackets every rendered frame:

        Trigger                     window messages; false: window closed
        BeginRender                 level links camera and lights, scene begins
        Render                      linked entities attach, scene renders
        RenderDebug                 debug shapes while debug flags are set
        EndRender                   delayed removals, present, frame id

    It also carries what many graphics objects read each frame: graphics
    time and frame time, frame id, shadow distances, the point of interest
    and the per-class level-of-detail values.
*/
#include "engine/gfx2/zdisplaymode2.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/dictionary.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
class AnimTable;
class CharShadowSelector;
class CameraEntity;
class Level;
class ResourceManager;
class VisibilityServer;

class Server : public Foundation::RefCounted
{
    FoundationDeclareClass(Server);
public:
    Server();
    static Server* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void SetDisplayMode(const zDisplayMode2& m) { this->displayMode = m; }
    const zDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    /// render-path file name; empty keeps the scene server's own (taken at Open)
    void SetRenderPath(const zString& s) { this->renderPath = s; }
    const zString& GetRenderPath() const { return this->renderPath; }
    /// "dx9", "dx9low" or "dx9flt"; anything else is the invalid feature set (taken at Open)
    void SetFeatureSet(const zString& s) { this->featureSet = s; }
    /// drawing statistics of the render server (taken at Open): each frame
    /// then shows the frame rate, frame time, draw calls and primitives
    void SetD3DStats(bool b) { this->d3dStats = b; }
    bool GetD3DStats() const { return this->d3dStats; }

    /// opens the scene server (window and device); false when it does not open
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// the current level (null: none); the previous one is released
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.get_unsafe(); }
    /// the current level's camera, or null without a level
    CameraEntity* GetCamera() const;

    /// window messages; false when the window was closed
    bool Trigger();
    /// true when a frame was begun and the world may be drawn
    bool BeginRender();
    void Render();
    void RenderDebug();
    /// draws the statistics line at the top right; EndRender calls it when
    /// the statistics are on
    void RenderStats();
    /// the statistics line: frame rate and time over the last half second,
    /// the render server's draw calls and primitives of the last frame
    zString GetStatsText() const;
    void EndRender();

    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }
    /// the render server's frame id as of the end of the last rendered frame
    int GetFrameId() const { return this->frameId; }

    void SetShadowFadeDistance(float d) { this->shadowFadeDistance = d; }
    float GetShadowFadeDistance() const { return this->shadowFadeDistance; }
    void SetShadowFadeLength(float l) { this->shadowFadeLength = l; }
    float GetShadowFadeLength() const { return this->shadowFadeLength; }
    int GetMaxShadowCharacters() const { return this->maxShadowCharacters; }
    /// where character shadows are ranked from (the camera focus)
    void SetPointOfInterest(const vector3& p) { this->pointOfInterest = p; }
    const vector3& GetPointOfInterest() const { return this->pointOfInterest; }

    /// a class's minimum distance, maximum distance and minimum size (0, 1000, 0 without entry)
    void GetVisibilityParameters(const Foundation::Rtti& rtti, float& minDist, float& maxDist, float& minSize) const;
    /// (minimum distance, maximum distance, minimum size) for a class
    void SetVisibilityParameters(const Foundation::Rtti& rtti, const vector3& values);

    ResourceManager* GetResourceManager() const { return this->resourceManager.get_unsafe(); }
    /// null when "data:tables/anims.xml" was missing at Open
    AnimTable* GetAnimTable() const { return this->animTable.get_unsafe(); }

protected:
    ~Server() override;

private:
    static Server* Singleton;
    /// runs a script procedure when the start-up script defines it
    void RunScriptHook(const char* procName);

    Ptr<ResourceManager> resourceManager;
    Ptr<VisibilityServer> visibilityServer;
    zDisplayMode2 displayMode;
    bool isOpen;
    bool d3dStats;
    Ptr<Level> curLevel;
    Ptr<AnimTable> animTable;
    Ptr<CharShadowSelector> charShadowSelector;
    int frameId;
    zString renderPath;
    zString featureSet;
    double time;
    double frameTime;
    /// frame rate measure: start time and frames since, last results
    double statsStart;
    int statsFrames;
    double statsFps;
    double statsFrameMs;
    Util::Dictionary<const Foundation::Rtti*, vector3> visibilityParameters;
    int maxShadowCharacters;
    float shadowFadeDistance;
    float shadowFadeLength;
    int shadowDistancesVarHandle;
    vector3 pointOfInterest;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::Server);
