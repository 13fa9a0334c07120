#pragma once
//------------------------------------------------------------------------------
/**
    @class zSceneServer

    The scene server at "/sys/servers/scene" collects the hierarchies
    attached during a frame. This part builds the frame's flat group array:
    Attach hands a render context's root node the server; every active
    transform node opens a group (BeginGroup ... EndGroup) whose model
    transform its RenderTransform writes. Rendering the groups is added by
    the render path.
*/
#include <vector>
#include "engine/kernel/zroot.h"
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"

class zRenderContext;
class zSceneNode;

class zSceneServer : public zRoot
{
public:
    enum { MaxHierarchyDepth = 64 };
    /// one attached node instance that opened a group
    struct Group
    {
        int parentIndex = -1;
        int rootIndex = -1;
        int numShapes = 0;
        int numLights = 0;
        zRenderContext* renderContext = 0;
        zSceneNode* sceneNode = 0;
        matrix44 modelTransform;
    };

    zSceneServer();
    static zSceneServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// starts collecting a frame: empties the group arrays
    virtual void BeginGroups();
    /// adds the context's hierarchy to the frame; clears its Occluded flag
    virtual void Attach(zRenderContext* renderContext);
    /// opens a group for the node; returns its RenderTransform result
    virtual bool BeginGroup(zSceneNode* sceneNode, zRenderContext* renderContext);
    /// closes the innermost group
    virtual void EndGroup();
    /// writes the model transform of the newest group
    void SetModelTransform(const matrix44& m);
    int GetNumGroups() const { return (int)this->groupArray.size(); }
    const Group& GetGroupAt(int index) const { return this->groupArray.at(index); }
    int GetStackDepth() const { return this->stackDepth; }
    int GetNumRoots() const { return (int)this->rootArray.size(); }
    int GetRootAt(int index) const { return this->rootArray.at(index); }
    /// bucket index of the render-path shader of that name; -1 when absent
    virtual int FindShaderBucket(const char* name);
    void SetRenderPathFilename(const char* name) { this->renderPathFilename = name; }
    const char* GetRenderPathFilename() const { return this->renderPathFilename.Get(); }

protected:
    ~zSceneServer() override;

    static zSceneServer* Singleton;
    int stackDepth;
    int groupStack[MaxHierarchyDepth];
    std::vector<Group> groupArray;
    std::vector<int> rootArray;
    zString renderPathFilename;
};
