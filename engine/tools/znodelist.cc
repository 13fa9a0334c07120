//------------------------------------------------------------------------------
//  znodelist.cc
//------------------------------------------------------------------------------
#include "engine/tools/znodelist.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3set.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/script/zscriptserver.h"
#include "engine/variable/zvariableserver.h"

// Keeps a small scene under "/usr/scene" and feeds it once a frame. An entry's node and render
// context sit at the same index in refNodes and renderContexts, and numElements counts them. Open
// resolves the handles, empties the scene and makes the default entry; both loaders go through
// LoadIntoNewEntry, which calls CreateEntry and then loads a script below the new node. Trigger
// writes time, frame id and globals into the contexts and moves attached entries onto their
// joints. Clear empties all the parallel lists together, since a position in one means nothing
// without the others.
zNodeList* zNodeList::Singleton = 0;

namespace
{
const char* const UsrScenePath = "/usr/scene";
const char* const StdLightScript = "home:bin/stdlight.tcl";

void
ResetTime()
{
    // A missing time server is tolerated: the reset is skipped instead of asserting.
    if (zTimeServer::HasInstance())
    {
        zTimeServer::Instance()->ResetTime();
    }
}
} // namespace

//------------------------------------------------------------------------------
zNodeList::zNodeList() :
    numElements(0),
    refScriptServer("/sys/servers/script"),
    isOpen(false),
    timeVarHandle(zVariable::InvalidHandle),
    resourcePathVarHandle(zVariable::InvalidHandle),
    numAttached(0)
{
    z_assert2(0 == Singleton, "zNodeList::Singleton == 0");
    Singleton = this;
}

//------------------------------------------------------------------------------
zNodeList::~zNodeList()
{
    // Close works through the kernel server, so a list that is still open has to be destroyed
    // while that server exists.
    if (this->isOpen)
    {
        this->Close();
    }
    Singleton = 0;
}

//------------------------------------------------------------------------------
zNodeList*
zNodeList::Instance()
{
    z_assert2(0 != Singleton, "0 != zNodeList::Singleton");
    return Singleton;
}

//------------------------------------------------------------------------------
void
zNodeList::Open()
{
    // A second Open changes nothing; the entries loaded so far stay.
    if (this->isOpen)
    {
        return;
    }
    z_assert2(this->refScriptServer.isvalid(), "this->refScriptServer.isvalid()");
    zVariableServer* vs = zVariableServer::Instance();
    this->timeVarHandle = vs->GetVariableHandleByName("time");
    this->resourcePathVarHandle = vs->GetVariableHandleByName("resourcePath");
    // Clear has to run before the default entry is made: it creates the scene node the entry's
    // path lies under and sets the count to 0, which gives "default" index 0.
    this->Clear();
    this->CreateDefaultEntry();
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
zNodeList::Close()
{
    z_assert2(this->isOpen, "IsOpen()");
    // Clear leaves a fresh scene node behind, so that node is released separately below; the first
    // assert relies on the reference turning invalid once the node is gone.
    this->Clear();
    if (this->refUsrScene.isvalid())
    {
        this->refUsrScene->Release();
    }
    z_assert2(!this->refUsrScene.isvalid(), "this->refUsrScene == 0");
    z_assert2(this->renderContexts.empty(), "renderContexts.Size() == 0");
    z_assert2(this->refNodes.empty(), "refNodes.Size() == 0");
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zNodeList::Clear()
{
    // Nodes are told about the end of their contexts while these still exist; clearing the vector
    // first would leave dangling pointers to pass. A node that was released elsewhere is skipped.
    for (size_t i = 0; i < this->renderContexts.size(); i++)
    {
        if (this->refNodes[i].isvalid())
        {
            this->refNodes[i]->RenderContextDestroyed(this->renderContexts[i].get());
        }
    }
    this->numElements = 0;
    this->renderContexts.clear();
    this->refNodes.clear();

    zKernelServer* ks = zKernelServer::Instance();
    // Looked up by path and not through refUsrScene, so a node of that name which this list did
    // not create is removed as well.
    if (zRoot* scene = ks->Lookup(UsrScenePath))
    {
        scene->Release();
    }
    this->numAttached = 0;
    this->jointIndices.clear();
    this->attachedNodes.clear();
    this->attachedAnimators.clear();

    if (!this->refUsrScene.isvalid())
    {
        this->refUsrScene = (zSceneNode*)ks->New("zscenenode", UsrScenePath);
    }
    z_assert2(this->refUsrScene.isvalid(), "this->refUsrScene.isvalid()");
}

//------------------------------------------------------------------------------
void
zNodeList::CreateDefaultEntry()
{
    this->CreateEntry("default");
    // A missing script is no failure: the entry "default" stays, only unlit, and Open still
    // completes.
    if (!zFileServer2::Instance()->FileExists(StdLightScript))
    {
        z_printf("zNodeList: no standard light script '%s'; the scene has no standard light!\n", Core::QuotedText(StdLightScript).Get());
        return;
    }
    zString result;
    this->refScriptServer->RunScript(StdLightScript, result);
}

//------------------------------------------------------------------------------
void
zNodeList::CreateEntry(const zString& name)
{
    zString path(UsrScenePath);
    path = path + "/" + name;
    zTransformNode* node = (zTransformNode*)zKernelServer::Instance()->New("ztransformnode", path.Get());
    // Node and context are appended in step, one each per call, which keeps the indices of the two
    // vectors equal.
    this->refNodes.emplace_back(node);

    std::unique_ptr<zRenderContext> ctx(new zRenderContext);
    zVariableServer* vs = zVariableServer::Instance();
    static const float Wind[4] = { 1.0f, 0.0f, 0.0f, 0.5f };
    // The 0.5 lasts until Trigger overwrites it. What counts is that "time" exists in each context
    // as a Float, because Trigger asserts both.
    ctx->GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("time"), 0.5f));
    ctx->GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("one"), 1.0f));
    ctx->GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("wind"), Wind));
    ctx->SetRootNode(node);
    this->renderContexts.push_back(std::move(ctx));
    // ctx is null after the move, so the context is fetched back from the vector. numElements is
    // still the old count and therefore the new index: 0 for the first entry, raised to 1 below.
    // The unique_ptr keeps the context at a fixed address when the vector grows, so the pointer
    // given to the node holds until Clear.
    node->RenderContextCreated(this->renderContexts[this->numElements].get());
    this->numElements++;
}

//------------------------------------------------------------------------------
unsigned int
zNodeList::LoadIntoNewEntry(const zString& path)
{
    zString name = path.ExtractFileName();
    name.StripExtension();
    zString entry;
    // The number is the index the entry is about to get: with one entry present "tree.n2" becomes
    // "tree.1", and loading it again gives "tree.2", not the same path twice. Get is tested
    // because %s must not receive a null pointer.
    entry.Format("%s.%d", name.Get() ? name.Get() : "", (int)this->numElements);
    this->CreateEntry(entry);
    unsigned int index = this->numElements - 1;
    zTransformNode* node = this->refNodes[index].get();

    zKernelServer* ks = zKernelServer::Instance();
    // With the new node as current directory, objects the script creates by relative path land
    // below this entry. Push and pop belong together and give the caller its directory back.
    ks->PushCwd(this->refUsrScene.get());
    ks->SetCwd(node);
    ks->Load(path.Get());
    ks->PopCwd();
    return index;
}

void
zNodeList::LoadObject(const zString& path)
{
    const unsigned int index = this->LoadIntoNewEntry(path);
    zTransformNode* node = this->refNodes[index].get();

    zRenderContext* ctx = this->renderContexts[index].get();
    zVariableServer* vs = zVariableServer::Instance();
    // Added before the node is handed the context again, so that the variable can already be read
    // during that call.
    ctx->GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("resourcePath"), path.Get()));
    // CreateEntry made this call too, but on a node that was still empty; it is repeated now that
    // the script's content is in place.
    node->RenderContextCreated(ctx);
    ResetTime();

    // a default skin list beside the character's file
    zCharacter3Set* charSet = (zCharacter3Set*)this->FindObjectVariable("charSetPointer");
    if (charSet)
    {
        // For example "home:chars/knight.n2" gives
        // "home:chars/knight/skinlists/_auto_default_.xml". Without such a file the set keeps the
        // name it has.
        zString skinList = path;
        skinList.StripExtension();
        skinList = skinList + "/skinlists/_auto_default_.xml";
        if (zFileServer2::Instance()->FileExists(skinList))
        {
            charSet->SetSkinListFileName(skinList.Get());
        }
    }
}

//------------------------------------------------------------------------------
void
zNodeList::LoadObjectAtJoint(const zString& path, int jointIndex, zSkinAnimator* animator)
{
    const unsigned int index = this->LoadIntoNewEntry(path);
    zTransformNode* node = this->refNodes[index].get();
    node->RenderContextCreated(this->renderContexts[index].get());

    // The three vectors grow in step and numAttached is their length; a push missing from one
    // would pair joints with the wrong nodes. The joint index is stored unchecked, since Trigger
    // tests it in each frame against the character found then.
    this->numAttached++;
    this->jointIndices.push_back(jointIndex);
    this->attachedNodes.emplace_back(node);
    this->attachedAnimators.emplace_back(animator);
    ResetTime();
}

//------------------------------------------------------------------------------
void
zNodeList::Trigger(double time, int frameId)
{
    z_assert2(this->refUsrScene.isvalid(), "this->refUsrScene.isvalid()");
    zVariableContext& globals = zVariableServer::Instance()->GetGlobalVariableContext();
    for (unsigned int i = 0; i < this->numElements; i++)
    {
        zRenderContext* ctx = this->renderContexts[i].get();
        zVariable* timeVar = ctx->GetVariable(this->timeVarHandle);
        z_assert2(timeVar && (zVariable::Float == timeVar->GetType()), "Float == this->type");
        timeVar->SetFloat((float)time);
        ctx->SetFrameId(frameId);
        // Copied anew in each frame, so a global changed since the last one reaches all entries,
        // including those loaded later.
        for (int g = 0; g < globals.GetNumVariables(); g++)
        {
            ctx->SetVariable(globals.GetVariableAt(g));
        }
    }
    if (this->numAttached > 0)
    {
        zCharacter2* first = this->FindCharacter();
        for (size_t j = 0; j < this->jointIndices.size(); j++)
        {
            // An empty reference selects the first character. An animator that no listed character
            // uses gives null, and the entry then keeps the transform it had.
            zSkinAnimator* animator = this->attachedAnimators[j].get_unsafe();
            zCharacter2* character = animator ? this->FindCharacterOf(animator) : first;
            if (0 == character)
            {
                continue;
            }
            // an index outside this character's skeleton is skipped
            const zCharSkeleton& skeleton = character->GetSkeleton();
            int jointIndex = this->jointIndices[j];
            if ((jointIndex < 0) || (jointIndex >= skeleton.GetNumJoints()))
            {
                continue;
            }
            zTransformNode* node = this->attachedNodes[j].get_unsafe();
            if (node && node->HasTransform())
            {
                node->SetTransform(skeleton.GetJointAt(jointIndex).GetMatrix());
            }
        }
    }
}

//------------------------------------------------------------------------------
zTransformNode*
zNodeList::GetNodeAt(unsigned int index) const
{
    z_assert2(index < this->numElements, "index < this->numElements");
    // A valid index is not enough: the node can have been released from outside while its entry is
    // still counted.
    z_assert2(this->refNodes[index].isvalid(), "this->refNodes[index].isvalid()");
    return this->refNodes[index].get();
}

//------------------------------------------------------------------------------
zRenderContext*
zNodeList::GetRenderContextAt(unsigned int index) const
{
    z_assert2(index < this->numElements, "this->elements && (index < this->size)");
    return this->renderContexts[index].get();
}

//------------------------------------------------------------------------------
void*
zNodeList::FindObjectVariable(const char* name) const
{
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName(name);
    for (unsigned int i = 0; i < this->numElements; i++)
    {
        zVariable* var = this->renderContexts[i]->GetVariable(h);
        // The first context that has the variable ends the search, even if the object in it is
        // null. The assert keeps a value of another type from being returned as a pointer.
        if (var)
        {
            z_assert2(zVariable::Object == var->GetType(), "Object == this->type");
            return var->GetObj();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
zCharacter2*
zNodeList::FindCharacterOf(zSkinAnimator* animator) const
{
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName("charPointer");
    for (unsigned int i = 0; i < this->numElements; i++)
    {
        zVariable* var = this->renderContexts[i]->GetVariable(h);
        // In contrast to FindObjectVariable, a value of another type is passed over and the search
        // goes on, because a later entry may hold the character this animator belongs to.
        if (var && (zVariable::Object == var->GetType()))
        {
            zCharacter2* c = (zCharacter2*)var->GetObj();
            if (c && (c->GetSkinAnimator() == animator))
            {
                return c;
            }
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
zCharacter2*
zNodeList::FindCharacter() const
{
    return (zCharacter2*)this->FindObjectVariable("charPointer");
}
