#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeAppServer

    The application's "Trees" slot: creates and opens the tree server at
    start-up, loads a level's trees into the box the level loader names
    (the world services' trees part), brackets every level's render with
    the tree server's begin and end of render, unloads the trees when the
    game state is left (Reset) and closes the server at shut-down.

    @class Vavezi2::TreeLoader

    The entity loader of the category "Tree": every row of the level in
    the active layers becomes a placed tree ("Transform", "Graphics" the
    tree resource, "_ID", and "Physics" the collide resource when the
    category has it); after the rows, the trees' collide shape. A row
    without a tree resource, and a category without those columns, is
    left out with a message.
*/
#include "framework/application/appserver.h"
#include "framework/graphics/level.h"
#include "framework/loader/entityloaders.h"
#include "framework/managers/worldservices.h"

namespace Vavezi2
{
class TreeServer;

class TreeAppServer : public Application::AppServer, public Managers::WorldServices, public Graphics::LevelRenderHook
{
    FoundationDeclareClass(TreeAppServer);
public:
    TreeAppServer();
    bool Open() override;
    void Close() override;
    /// the level's trees go
    void Reset() override;

    void SetTreeLevelBox(const bbox3& box) override;
    void ClearTreesInside(const bbox3& area) override;
    void BeginLevelRender(Graphics::Level* level) override;
    void EndLevelRender(Graphics::Level* level) override;

    TreeServer* GetTreeServer() const;

protected:
    ~TreeAppServer() override;

private:
    Ptr<TreeServer> treeServer;
};

class TreeLoader : public Loader::EntityLoaderBase
{
    FoundationDeclareClass(TreeLoader);
public:
    bool Load(const Util::Array<zString>& activeLayers) override;
};
} // namespace Vavezi2

FoundationRegisterClass(Vavezi2::TreeLoader);
