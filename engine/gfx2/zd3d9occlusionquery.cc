//------------------------------------------------------------------------------
//  zd3d9occlusionquery.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zd3d9occlusionquery.h"
#include "engine/gfx2/zd3d9server.h"

//------------------------------------------------------------------------------
zD3D9OcclusionQuery::zD3D9OcclusionQuery() :
    inBegin(false)
{
    // Room for 256 queries up front; a longer round still works, since the vector grows.
    this->queries.reserve(256);
}

//------------------------------------------------------------------------------
zD3D9OcclusionQuery::~zD3D9OcclusionQuery()
{
    // Clear deletes the device queries first, while the entries still hold their names.
    this->Clear();
    if (this->refOcclusionShader.isvalid())
    {
        this->refOcclusionShader->Release();
        this->refOcclusionShader.invalidate();
    }
}

//------------------------------------------------------------------------------
void
zD3D9OcclusionQuery::Begin()
{
    z_assert(!this->inBegin);
    zD3D9Server* gfx = zD3D9Server::Instance();
    // Takes the caller's mesh off the device and out of the server's record, so the caller sets
    // its mesh again after the round.
    gfx->SetMesh(0, 0);
    if (!this->refOcclusionShader.isvalid())
    {
        // the resource name is the file's path
        zShader2* shader = gfx->NewShader("shaders:occlusionquery.fx");
        shader->SetFilename("shaders:occlusionquery.fx");
        if (!shader->IsLoaded())
        {
            bool occlusionShaderLoaded = shader->Load();
            z_assert(occlusionShaderLoaded);
        }
        this->refOcclusionShader.set(shader);
    }
    // The previous round's results end here, so they must be read before the next Begin.
    this->Clear();
    zShader2* shader = this->refOcclusionShader.get();
    gfx->SetShader(shader);
    // The effect must have exactly one pass. It is opened here and stays open for all shapes of
    // the round until End closes it.
    int numPasses = shader->Begin(true);
    z_assert(1 == numPasses);
    shader->BeginPass(0);
    this->inBegin = true;
}

//------------------------------------------------------------------------------
void
zD3D9OcclusionQuery::AddShapeQuery(zGfxServer2::ShapeType type, const matrix44& model, const void* userData)
{
    z_assert(this->inBegin);
    z_assert_as(zD3D9Server::HasDevice(), "d3d9Dev");
    zD3D9Server* gfx = zD3D9Server::Instance();
    Platform::GLDevice& device = gfx->GetDevice();
    unsigned q = device.CreateQuery();
    // The entry is added even when the query is 0, so the index of a shape equals the order of its
    // AddShapeQuery call. With a failure on the second of three shapes, the third is still index
    // 2.
    this->queries.push_back({ q, userData });
    if (0 == q)
    {
        return;
    }
    // The query spans this one draw, so its sample count belongs to this shape alone.
    device.BeginQuery(q);
    gfx->DrawShapeNS(type, model);
    device.EndQuery();
}

//------------------------------------------------------------------------------
void
zD3D9OcclusionQuery::End()
{
    z_assert(this->inBegin);
    zShader2* shader = this->refOcclusionShader.get();
    shader->EndPass();
    shader->End();
    // hand the queries to the driver so that results can arrive; no wait
    zD3D9Server::Instance()->GetDevice().Flush();
    this->inBegin = false;
}

//------------------------------------------------------------------------------
int
zD3D9OcclusionQuery::GetNumQueries() const
{
    z_assert(!this->inBegin);
    return (int)this->queries.size();
}

//------------------------------------------------------------------------------
const void*
zD3D9OcclusionQuery::GetUserData(int index) const
{
    z_assert((index >= 0) && (index < (int)this->queries.size()));
    return this->queries[index].userData;
}

//------------------------------------------------------------------------------
bool
zD3D9OcclusionQuery::GetOcclusionStatus(int index)
{
    z_assert(!this->inBegin);
    z_assert((index >= 0) && (index < (int)this->queries.size()));
    const Entry& e = this->queries[index];
    if (0 == e.query || !zD3D9Server::HasDevice())
    {
        return false;
    }
    // False can also mean that the result is still on its way, so asking again later may give
    // true. Once it is there, 0 samples gives true and a single sample gives false.
    uint32_t samples = 0;
    if (!zD3D9Server::Instance()->GetDevice().GetQueryResult(e.query, &samples))
    {
        return false;
    }
    return 0 == samples;
}

//------------------------------------------------------------------------------
void
zD3D9OcclusionQuery::Clear()
{
    // With the device closed there is nothing to call DeleteQuery on, and the entries are simply
    // dropped. Entries with query 0 never had a device object.
    if (zD3D9Server::HasDevice())
    {
        Platform::GLDevice& device = zD3D9Server::Instance()->GetDevice();
        for (const Entry& e : this->queries)
        {
            if (e.query)
                device.DeleteQuery(e.query);
        }
    }
    this->queries.clear();
}
