#pragma once
//------------------------------------------------------------------------------
/**
    @class zSceneServer

    The scene server at "/sys/servers/scene" turns the scene-node
    hierarchies attached during a frame into one image:

        BeginScene(viewer)      view transform, render server frame begins
        Attach(context) ...     every active transform node opens a group
        EndScene()
        RenderScene()           groups into shader buckets, lights and shadow
                                casters, resources loaded, light regions,
                                buckets sorted, the render-path section drawn
                                pass by pass, phase by phase, light by light
        PresentScene()          debug display, queued text, present

    The render path is owned here; its shader folder is the assign
    "shaders". Lights: zsceneserver_lights.cc; commands and debug display:
    zsceneserver_cmds.cc.
*/
#include <vector>
#include "engine/kernel/zroot.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/plane.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"

class zClass;
class zFogServer;
class zOcclusionQuery;
class zRenderContext;
class zRenderPath2;
class zRpPass;
class zRpPhase;
class zRpSequence;
class zSceneNode;
class zShader2;

class zSceneServer : public zRoot
{
public:
    enum
    {
        MaxHierarchyDepth = 64,
        NumBuckets = 96,
        /// shadow lights chosen per frame at most
        MaxShadowLights = 4,
    };
    enum RenderDebug
    {
        DebugOff = 0,
        DebugOn = 1,
        /// debug display, and skinned shapes are not drawn
        DebugNoShapes = 2,
    };
    /// one attached node instance that opened a group
    struct Group
    {
        int parentIndex = -1;
        int rootIndex = -1;
        /// visible shape groups below a root group
        int numShapes = 0;
        /// lights already drawn on this group in this lit phase
        int numLights = 0;
        zRenderContext* renderContext = 0;
        zSceneNode* sceneNode = 0;
        /// the mesh a shape group binds (null for others): groups sort by it
        const void* meshKey = 0;
        /// the draw order in force when the group opened
        int drawOrder = 0;
        matrix44 modelTransform;
    };
    /// one light group of the frame
    struct LightInfo
    {
        int groupIndex = -1;
        /// screen area of the light, 0..1 with y downwards
        rectangle scissorRect;
        /// a shadow light's intensity in the component of its shadow slot
        vector4 shadowMask;
        /// with fencing, six clip-space planes around a point light's box
        std::vector<plane> clipPlanes;
    };

    zSceneServer();
    static zSceneServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// reads and opens the render path, the display and the shadow server
    virtual bool Open();
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// starts a frame seen from the viewer's world transform; false skips it
    virtual bool BeginScene(const matrix44& viewer);
    /// adds the context's hierarchy to the frame; clears its Occluded flag
    virtual void Attach(zRenderContext* renderContext);
    virtual void EndScene();
    /// prepares the frame's groups and renders the current section
    virtual void RenderScene();
    /// debug display, queued text, end of frame, present
    virtual void PresentScene();
    /// opens a group for the node; returns its RenderTransform result
    virtual bool BeginGroup(zSceneNode* sceneNode, zRenderContext* renderContext);
    /// closes the innermost group
    virtual void EndGroup();
    /// empties the group arrays without a device frame (BeginScene does it too)
    void BeginGroups();
    /// writes the model transform of the newest group
    void SetModelTransform(const matrix44& m);
    /// groups opened from now on are drawn after those of a lower order,
    /// whatever their render priorities; 0 at each BeginGroups
    void SetDrawOrder(int order) { this->drawOrder = order; }
    int GetDrawOrder() const { return this->drawOrder; }

    /// bucket index of the render-path shader of that name; -1 when absent
    virtual int FindShaderBucket(const char* name);
    /// the render path, or null before one is built
    zRenderPath2* GetRenderPath() const { return this->renderPath; }
    void SetRenderPathFilename(const char* name) { this->renderPathFilename = name; }
    const char* GetRenderPathFilename() const { return this->renderPathFilename.Get(); }
    void SetRenderSection(const zString& s) { this->renderSection = s; }
    const zString& GetRenderSection() const { return this->renderSection; }

    // settings (script commands and the display-adjustment window)
    void SetObeyLightLinks(bool b) { this->obeyLightLinks = b; }
    bool GetObeyLightLinks() const { return this->obeyLightLinks; }
    void SetClipPlaneFencing(bool b) { this->clipPlaneFencing = b; }
    bool GetClipPlaneFencing() const { return this->clipPlaneFencing; }
    void SetOcclusionCulling(bool b) { this->occlusionCulling = b; }
    bool GetOcclusionCulling() const { return this->occlusionCulling; }
    void SetGuiEnabled(bool b) { this->guiEnabled = b; }
    bool GetGuiEnabled() const { return this->guiEnabled; }
    void SetPerfGuiEnabled(bool b) { this->perfGuiEnabled = b; }
    bool GetPerfGuiEnabled() const { return this->perfGuiEnabled; }
    void SetRenderMaterialComplexity(bool b) { this->renderMaterialComplexity = b; }
    bool GetRenderMaterialComplexity() const { return this->renderMaterialComplexity; }
    void SetRenderDebug(RenderDebug d) { this->renderDebug = d; }
    RenderDebug GetRenderDebug() const { return this->renderDebug; }

    // the frame as the last BeginScene and RenderScene built it
    int GetNumGroups() const { return (int)this->groupArray.size(); }
    const Group& GetGroupAt(int index) const { return this->groupArray.at(index); }
    int GetStackDepth() const { return this->stackDepth; }
    int GetNumRoots() const { return (int)this->rootArray.size(); }
    int GetRootAt(int index) const { return this->rootArray.at(index); }
    const std::vector<int>& GetBucket(int bucketIndex) const { return this->shapeBucket[bucketIndex]; }
    int GetNumLights() const { return (int)this->lightArray.size(); }
    const LightInfo& GetLightAt(int i) const { return this->lightArray.at(i); }
    int GetNumShadowLights() const { return (int)this->shadowLightArray.size(); }
    const LightInfo& GetShadowLightAt(int i) const { return this->shadowLightArray.at(i); }
    const std::vector<int>& GetShadowCasters() const { return this->shadowArray; }

    // frame preparation steps of RenderScene, in their order
    /// groups into shape buckets, light records and shadow casters
    void DistributeGroups();
    /// LoadResources on every group node whose resources are not valid
    void LoadNodeResources();
    /// scissor rectangle and clip planes of every light
    void ComputeLightRegions();
    /// lower draw order first, then lower render priority, then shapes of
    /// one mesh together, the groups of one node together, back to front
    /// within a node
    void SortBuckets();
    /// chooses up to four shadow lights and writes their shadow masks
    void SelectShadowLights();
    /// shader variant of a light group: 1 point, 2 directional, +2 with shadows
    int LightVariant(const Group& lightGroup) const;
    /// true when the shape group's context links the light group's context
    bool IsLinkedToLight(const Group& shapeGroup, const Group& lightGroup) const;
    /// the occlusion pass: marks attached objects whose box shows no pixel Occluded
    void RunOcclusionQueries();
    /// true when the group may be drawn in one call with the other groups
    /// of its node through the shader: a plain shape node, no per-instance
    /// value that the shader uses, an affine model transform
    bool IsBatchable(const Group& group, zShader2* shader) const;

protected:
    ~zSceneServer() override;

    void ComputeLightScissors(LightInfo& lightInfo);
    void ComputeLightClipPlanes(LightInfo& lightInfo);
    void ApplyLightScissorRect(const LightInfo& lightInfo);
    void ApplyLightClipPlanes(const LightInfo& lightInfo);
    void ResetScissorsAndClipPlanes();
    void RenderSection(int sectionIndex);
    void RenderPhaseUnlit(zRpPhase& phase);
    void RenderPhaseLit(zRpPhase& phase);
    /// shader, geometry, model transform and fog of a group about to draw
    void ApplyShapeGroup(const Group& group, zSceneNode* prev, zRpSequence& sequence, zFogServer* fog);
    /// the shape buckets of a phase's sequences, unlit (no light) or for one light
    void RenderSequences(zRpPhase& phase, int numSequences, Group* light, zFogServer* fog);
    void DrawShapeGroup(const Group& group);
    void DrawLitShapeGroup(Group& group, zRpSequence& sequence);
    /// the blending of a group's next light: the first replaces, later ones add
    void ApplyLightBlend(Group& group, zRpSequence& sequence);
    /// draws the pending batch (groups of one node) in one call; returns the
    /// node last applied
    zSceneNode* DrawBatch(zSceneNode* prev, zRpSequence& sequence, Group* light, zFogServer* fog);
    void RenderShadowPass(zRpPass& pass);
    void AccumulateShadowLight(zRpPass& pass, const vector4& shadowMask);
    void DrawLightRectangles();
    void DrawNodeDebug();
    /// the light node of a light group; null (with a message) when it is none
    class zLightNode* LightNodeOf(const LightInfo& lightInfo) const;

    static zSceneServer* Singleton;
    zClass* lightNodeClass;
    zClass* shapeNodeClass;
    bool isOpen;
    bool inBeginScene;
    bool obeyLightLinks;
    bool clipPlaneFencing;
    bool occlusionCulling;
    bool guiEnabled;
    bool perfGuiEnabled;
    bool renderMaterialComplexity;
    RenderDebug renderDebug;
    int stackDepth;
    int drawOrder;
    zRenderPath2* renderPath;
    zString renderPathFilename;
    zString renderSection;
    int groupStack[MaxHierarchyDepth];
    std::vector<Group> groupArray;
    std::vector<LightInfo> lightArray;
    std::vector<LightInfo> shadowLightArray;
    std::vector<int> rootArray;
    std::vector<int> shadowArray;
    std::vector<int> shapeBucket[NumBuckets];
    zOcclusionQuery* occlusionQuery;
    /// the batch being gathered and its model transforms
    std::vector<int> batchGroups;
    std::vector<matrix44> batchModels;
};
