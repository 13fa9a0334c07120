#pragma once
//------------------------------------------------------------------------------
/**
    @class zOcclusionQuery

    Tests a batch of simple shapes against the depth buffer: Begin, one
    AddShapeQuery per shape, End, then per index the user data and whether
    the shape was completely hidden. Owned by the one who asked the render
    server for it. This base does nothing and reports every shape visible.
*/
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zrefcounted.h"

class zOcclusionQuery : public zRefCounted
{
public:
    virtual void Begin();
    /// draws one built-in shape inside its own query
    virtual void AddShapeQuery(zGfxServer2::ShapeType type, const matrix44& model, const void* userData);
    virtual void End();
    virtual int GetNumQueries() const;
    virtual const void* GetUserData(int index) const;
    /// true when the shape is known to be completely hidden
    virtual bool GetOcclusionStatus(int index);
    virtual void Clear();

protected:
    ~zOcclusionQuery() override;
};
