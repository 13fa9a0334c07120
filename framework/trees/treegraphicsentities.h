#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeClusterGraphicsEntity

    A tree cluster in the graphics level: its box is the cluster's box, so
    the level's cells and camera decide whether the cluster is in view and
    which lights touch it; rendering it draws the cluster's trees with
    those lights. It is culled by its box, never by the distance of the
    world origin (it keeps the identity transform): visible while the
    nearest point of its box lies within the billboards' reach.

    @class Vavezi2::TreeBillboardGraphicsEntity

    The billboards in the graphics level: its box is the whole level, so it
    is linked to the level's lights; rendering it hands the first linked
    directional light to the billboard renderer. It draws nothing itself.
*/
#include "framework/graphics/entity.h"

namespace Vavezi2
{
class TreeCluster;

class TreeClusterGraphicsEntity : public Graphics::Entity
{
    FoundationDeclareClass(TreeClusterGraphicsEntity);
public:
    TreeClusterGraphicsEntity();
    Type GetType() const override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render() override;
    void RenderDebug() override;
    bool TestLodVisibility() override;

    void SetTreeCluster(TreeCluster* cluster);
    TreeCluster* GetTreeCluster() const;

protected:
    ~TreeClusterGraphicsEntity() override;

private:
    Ptr<TreeCluster> treeCluster;
};

class TreeBillboardGraphicsEntity : public Graphics::Entity
{
    FoundationDeclareClass(TreeBillboardGraphicsEntity);
public:
    TreeBillboardGraphicsEntity();
    Type GetType() const override;
    void OnActivate() override;
    void Render() override;
    bool TestLodVisibility() override;

protected:
    ~TreeBillboardGraphicsEntity() override;
};
} // namespace Vavezi2
