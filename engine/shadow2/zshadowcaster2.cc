//------------------------------------------------------------------------------
//  zshadowcaster2.cc
//------------------------------------------------------------------------------
#include "engine/shadow2/zshadowcaster2.h"
#include <cstring>
#include <memory>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowserver2.h"

// Turns a triangle mesh into stencil shadow volumes on the CPU and hands them to the graphics
// server. ReadExtruded stores every vertex twice, with w 0 and w 1, so a volume is nothing but a
// list of 16-bit indices into those pairs. On load SetupFaces prepares one face record per
// triangle and the index array. For each light SetupShadowVolume flags the faces, writes
// silhouette quads and caps into that array, opens the device meshes if needed and uploads the
// result, after which RenderShadowVolume draws it. The fields drawCount (indices built) and
// appliedCount (indices on the device) carry the result from step to step, and zero in either
// means nothing is drawn.
zImplementClass("zshadowcaster2", zShadowCaster2, "zresource", nullptr)
zImplementClass("zstaticshadowcaster2", zStaticShadowCaster2, "zshadowcaster2", nullptr)

//------------------------------------------------------------------------------
zShadowCaster2::zShadowCaster2() :
    meshGroupIndex(0),
    drawCount(0),
    lastLightType(4),
    lastLightVector(0.0f, 0.0f, 0.0f),
    numLitUpdates(0),
    appliedCount(0)
{
    this->SetType(zResource::Mesh);
}

//------------------------------------------------------------------------------
bool
zShadowCaster2::SetupFaces(const Geometry& geom)
{
    // Both arrays must be empty on entry, so a reload has to pass through ClearFaces first. The
    // two failure returns come before either array is sized, which leaves the caster ready for
    // another attempt.
    z_assert(this->faces.empty() && this->volume.empty());
    if (this->meshGroupIndex < 0 || this->meshGroupIndex >= (int)geom.groups.size())
    {
        z_printf("zShadowCaster2: mesh '%s' has no group %d\n", Core::QuotedText(this->GetFilename().Get()).Get(), this->meshGroupIndex);
        return false;
    }
    const zMeshGroup& group = geom.groups[this->meshGroupIndex];
    if (group.GetNumIndices() <= 0 || group.GetNumIndices() % 3 != 0)
    {
        z_printf("zShadowCaster2: mesh '%s' group %d has no whole triangles\n", Core::QuotedText(this->GetFilename().Get()).Get(),
                 this->meshGroupIndex);
        return false;
    }
    this->faces.resize(group.GetNumIndices() / 3);
    this->ComputeFaceNormals(geom, true);

    // Four times the mesh's indices covers a closed mesh, where every edge
    // joins two faces; an open mesh can have a silhouette quad on every
    // edge besides both caps, so room for that is kept as well. Counted
    // over the whole mesh, as casters of every group share one index mesh.
    int worst = 6 * (int)geom.edges.size() + (int)geom.indices.size();
    // A cube has 36 indices and 18 edges, so both sums give 144. A single open triangle has 3
    // indices and 3 edges: four times the indices is 12, but three quads and one cap triangle need
    // 18 + 3 = 21, so 21 is taken.
    int capacity = 4 * (int)geom.indices.size();
    this->volume.assign(capacity > worst ? capacity : worst, 0);
    this->drawCount = 0;
    // New faces need new flags. If the light of an earlier load were kept here, LightChanged could
    // report no change and the flags would never be computed for these faces.
    this->lastLightType = 4;
    this->lastLightVector.set(0.0f, 0.0f, 0.0f);
    return true;
}

//------------------------------------------------------------------------------
void
zShadowCaster2::ClearFaces()
{
    // The device meshes go together with the arrays: OpenDeviceMeshes returns early while an index
    // mesh is held, so one left open would keep serving the old geometry after a reload.
    this->CloseDeviceMeshes();
    this->faces.clear();
    this->volume.clear();
    this->drawCount = 0;
}

//------------------------------------------------------------------------------
bool
zShadowCaster2::OpenDeviceMeshes(const Geometry& geom, const zString& vertexMeshName, int vertexUsage)
{
    // The index mesh reference is set last, once both meshes are ready, so a valid one means the
    // whole setup succeeded. This makes the call cheap to repeat for every light.
    if (this->refIndexBuffer.isvalid())
    {
        return true;
    }
    if (!zGfxServer2::HasInstance() || this->volume.empty() || geom.vertices.empty())
    {
        return false;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    zMesh2* vertexMesh = gfx->NewMesh(vertexMeshName);
    if (!vertexMesh)
    {
        return false;
    }
    bool ok = true;
    // The mesh is looked up by name, so another caster may have loaded and filled it already. Then
    // it is used as it is, provided its vertex count matches this geometry.
    if (!vertexMesh->IsLoaded())
    {
        vertexMesh->SetVertexUsage(vertexUsage);
        vertexMesh->SetIndexUsage(zMesh2::ReadOnly);
        vertexMesh->SetVertexComponents(zVertexComponents::Coord4);
        vertexMesh->SetNumVertices((int)(geom.vertices.size() / 4));
        vertexMesh->SetNumIndices(0);
        vertexMesh->SetNumEdges(0);
        ok = vertexMesh->Load();
        if (ok)
        {
            // UploadVertices finds its target through this reference, so it has to be set before
            // the call, although the setup can still fail below.
            this->refVertexMesh = vertexMesh;
            // filled here, the mesh stays Empty: no file or loader behind it
            this->UploadVertices(geom);
        }
    }
    else
    {
        ok = vertexMesh->GetNumVertices() * 4 == (int)geom.vertices.size();
    }
    zMesh2* indexMesh = 0;
    if (ok)
    {
        indexMesh = gfx->NewMesh(this->GetFilename() + "_ib");
        ok = 0 != indexMesh;
    }
    if (ok && !indexMesh->IsLoaded())
    {
        indexMesh->SetVertexUsage(zMesh2::ReadWrite | zMesh2::NeedsVertexShader);
        indexMesh->SetIndexUsage(zMesh2::ReadWrite | zMesh2::NeedsVertexShader);
        indexMesh->SetVertexComponents(0);
        indexMesh->SetNumVertices(0);
        // The size comes from the whole mesh, not from the current volume, so the buffer need not
        // grow when another light gives a longer silhouette.
        indexMesh->SetNumIndices(this->GetIndexCapacity());
        indexMesh->SetNumEdges(0);
        ok = indexMesh->Load();
    }
    if (!ok)
    {
        z_printf("zShadowCaster2: no device meshes for '%s', its shadow is not drawn\n", Core::QuotedText(this->GetFilename().Get()).Get());
        // Undoes everything on failure, including the vertex reference that may have been set
        // early. With no index reference left, the next SetupShadowVolume tries again from the
        // start.
        vertexMesh->Release();
        if (indexMesh)
        {
            indexMesh->Release();
        }
        this->refVertexMesh.invalidate();
        return false;
    }
    this->refVertexMesh = vertexMesh;
    this->refIndexBuffer = indexMesh;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowCaster2::UploadVertices(const Geometry& geom)
{
    zMesh2* mesh = this->refVertexMesh.get_unsafe();
    // Four floats make one device vertex. A mesh of another size is left untouched, as the copy
    // below writes the full geometry and would overrun a smaller buffer.
    if (!mesh || mesh->GetNumVertices() * 4 != (int)geom.vertices.size())
    {
        return;
    }
    // a device without buffers (a test's) hands out no memory
    if (float* dst = mesh->LockVertices(zMesh2::Discard))
    {
        memcpy(dst, geom.vertices.data(), geom.vertices.size() * sizeof(float));
    }
    mesh->UnlockVertices();
}

//------------------------------------------------------------------------------
void
zShadowCaster2::ApplyVolume(const Geometry& geom)
{
    // Cleared before any early return, so that RenderShadowVolume cannot draw with the count of a
    // previous light.
    this->appliedCount = 0;
    zMesh2* vertexMesh = this->refVertexMesh.get_unsafe();
    zMesh2* indexMesh = this->refIndexBuffer.get_unsafe();
    if (!vertexMesh || !indexMesh || this->drawCount <= 0)
    {
        return;
    }
    // casters of one file share the index mesh; each writes it before it draws
    const int count = this->drawCount < indexMesh->GetNumIndices() ? this->drawCount : indexMesh->GetNumIndices();
    if (uint16_t* dst = indexMesh->LockIndices(zMesh2::Discard))
    {
        memcpy(dst, this->volume.data(), (size_t)count * sizeof(uint16_t));
    }
    indexMesh->UnlockIndices();
    const zMeshGroup& group = geom.groups[this->meshGroupIndex];
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetMesh(vertexMesh, indexMesh);
    // The group's vertex range was already doubled by ReadExtruded and covers both copies. The
    // index range starts at 0 because the volume is written from the start of the shared index
    // mesh, wherever the group's own indices lie.
    gfx->SetVertexRange(group.GetFirstVertex(), group.GetNumVertices());
    gfx->SetIndexRange(0, count);
    this->appliedCount = count;
}

//------------------------------------------------------------------------------
void
zShadowCaster2::RenderShadowVolume()
{
    // Draws whatever mesh and ranges are current on the graphics server, so it belongs directly
    // after ApplyVolume. If another caster of the same file were applied in between, its indices
    // would be drawn instead.
    if (this->appliedCount > 0 && this->refIndexBuffer.isvalid())
    {
        zGfxServer2::Instance()->DrawIndexedNS(zGfxServer2::TriangleList);
    }
}

//------------------------------------------------------------------------------
void
zShadowCaster2::CloseDeviceMeshes()
{
    if (this->refIndexBuffer.isvalid())
    {
        this->refIndexBuffer->Release();
        this->refIndexBuffer.invalidate();
    }
    if (this->refVertexMesh.isvalid())
    {
        this->refVertexMesh->Release();
        this->refVertexMesh.invalidate();
    }
    this->appliedCount = 0;
}

//------------------------------------------------------------------------------
void
zShadowCaster2::ComputeFaceNormals(const Geometry& geom, bool normalize)
{
    // Faces and index triples correspond one to one: face i owns the three indices starting at
    // first + 3 * i. WriteIndexBuffer relies on the same order for the caps.
    const zMeshGroup& group = geom.groups[this->meshGroupIndex];
    z_assert(group.GetNumIndices() == 3 * (int)this->faces.size());
    const int first = (uint16_t)group.GetFirstIndex();
    for (size_t i = 0; i < this->faces.size(); i++)
    {
        const int idx = first + 3 * (int)i;
        vector3 p[3];
        for (int k = 0; k < 3; k++)
        {
            // Indices are already doubled, so they pick the w 0 copy of each vertex, and four
            // floats per vertex gives the offset.
            const float* v = &geom.vertices[4 * (size_t)geom.indices[idx + k]];
            p[k].set(v[0], v[1], v[2]);
        }
        // The winding decides the side: corners (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1).
        // The lit test looks at the sign of a dot product alone, so it works with or without
        // normalizing.
        vector3 n = vector3::cross(p[1] - p[0], p[2] - p[0]);
        if (normalize)
        {
            n.norm();
        }
        this->faces[i].normal = n;
        // Any point on the face's plane serves the point light test, so the first corner is
        // enough.
        this->faces[i].point = p[0];
    }
}

//------------------------------------------------------------------------------
bool
zShadowCaster2::LightChanged(const zLight& light, const matrix44& m)
{
    const int type = light.GetType();
    // A directional light is compared by its direction and other types by position, so moving a
    // directional light without turning it does not count as a change.
    const vector3 v = (zLight::Directional == type) ? m.z_component() : m.pos_component();
    const vector3& last = this->lastLightVector;
    if (type == this->lastLightType && fabsf(v.x - last.x) <= 0.001f && fabsf(v.y - last.y) <= 0.001f &&
        fabsf(v.z - last.z) <= 0.001f)
    {
        return false;
    }
    // The stored vector moves on only when a change is reported, so slow drift adds up instead of
    // being lost. From x = 0, a step to 0.0006 is ignored, and the next to 0.0012 is measured
    // against 0 and triggers an update.
    this->lastLightType = type;
    this->lastLightVector = v;
    return true;
}

//------------------------------------------------------------------------------
bool
zShadowCaster2::UpdateFaceLitFlags(const zLight& light, const matrix44& m)
{
    const int type = light.GetType();
    // The flag marks the faces turned away from the light: they are the
    // volume's near cap, so the faces the light falls on lie outside the
    // volume and are never shadowed by its sides along the silhouette. A
    // light's z axis points towards it.
    if (zLight::Directional == type)
    {
        const vector3 dir = m.z_component();
        // For a light straight above, dir is (0,1,0): a face with normal (0,1,0) gives 1 and stays
        // unflagged, one with (0,-1,0) gives -1 and is flagged.
        for (Face& f : this->faces) f.lit = (f.normal % dir) < 0.0f;
    }
    else if (zLight::Point == type)
    {
        const vector3 pos = m.pos_component();
        // The vector runs from the light to the face, hence the opposite sign to the directional
        // case. With the light at (0,5,0), a face at the origin with normal (0,1,0) gives -5 and
        // stays unflagged.
        for (Face& f : this->faces) f.lit = (f.normal % (f.point - pos)) > 0.0f;
    }
    else
    {
        // a spot light would need its cone; such lights cast no stencil shadow
        static bool told = false;
        // The flag is static, so the message appears once for all casters together rather than for
        // every light and frame.
        if (!told)
        {
            told = true;
            z_printf("zShadowCaster2::UpdateFaceLitFlags(): unsupported light type, no shadow volume!\n");
        }
        return false;
    }
    this->numLitUpdates++;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowCaster2::WriteIndexBuffer(const Geometry& geom, bool caps)
{
    const zMeshGroup& group = geom.groups[this->meshGroupIndex];
    // Edges name their faces by number within the whole mesh, while the face array starts at the
    // group. With a first index of 36 the base is 12, so face 14 is entry 2.
    const int base = group.GetFirstIndex() / 3;
    const int numFaces = (int)this->faces.size();
    uint16_t* out = this->volume.data();
    const int capacity = (int)this->volume.size();
    int n = 0;

    // a face number outside the group is a bad file: such an edge casts nothing
    auto face = [&](int num) -> const Face* {
        int i = num - base;
        return (i >= 0 && i < numFaces) ? &this->faces[i] : nullptr;
    };

    const uint16_t firstEdge = (uint16_t)group.GetFirstEdge();
    const uint16_t numEdges = (uint16_t)group.GetNumEdges();
    for (uint16_t e = 0; e < numEdges; e++)
    {
        const size_t ei = (size_t)(uint16_t)(firstEdge + e);
        if (ei >= geom.edges.size()) break;
        const zMeshLoader::Edge& edge = geom.edges[ei];
        uint16_t a, b;
        bool forward;
        if (NoFace == edge.face[0])
        {
            const Face* f1 = face(edge.face[1]);
            if (!f1) continue;
            forward = f1->lit;
        }
        else
        {
            const Face* f0 = face(edge.face[0]);
            if (!f0) continue;
            if (NoFace != edge.face[1])
            {
                const Face* f1 = face(edge.face[1]);
                // Two faces with equal flags mean the edge is inside the lit or the unlit region,
                // not on the silhouette. An edge with a single face has nothing to cancel it and
                // gives a quad for either flag.
                if (!f1 || f0->lit == f1->lit) continue;
            }
            forward = f0->lit;
        }
        // The flag of the deciding face sets the direction of the edge, so the quad's winding
        // follows the side on which the flagged face lies.
        a = forward ? edge.vertex[0] : edge.vertex[1];
        b = forward ? edge.vertex[1] : edge.vertex[0];
        if (n + 6 > capacity) break;
        // Adding 1 to an even index selects the w 1 copy of the same vertex. For a = 10 and b = 14
        // the triangles are 10, 14, 11 and 14, 15, 11, joining the near edge to the extruded one.
        const uint16_t quad[6] = { a, b, (uint16_t)(a + 1), b, (uint16_t)(b + 1), (uint16_t)(a + 1) };
        memcpy(out + n, quad, sizeof(quad));
        n += 6;
    }
    if (caps)
    {
        const int first = (uint16_t)group.GetFirstIndex();
        for (int i = 0; i < numFaces && n + 3 <= capacity; i++)
        {
            const int idx = first + 3 * i;
            // Flagged faces close the near end with their w 0 copies, the others close the far end
            // with w 1. The last two corners are swapped because both kinds of face have normals
            // pointing into the volume, and its surface must face outwards. Indices 0, 2, 4 become
            // 0, 4, 2 when flagged and 1, 5, 3 otherwise.
            const uint16_t d = this->faces[i].lit ? 0 : 1;
            out[n++] = (uint16_t)(geom.indices[idx] + d);
            out[n++] = (uint16_t)(geom.indices[idx + 2] + d);
            out[n++] = (uint16_t)(geom.indices[idx + 1] + d);
        }
    }
    this->drawCount = n;
}

//------------------------------------------------------------------------------
zStaticShadowCaster2::~zStaticShadowCaster2()
{
    // Unloading has to happen here: once a base class destructor runs, virtual calls no longer
    // reach this class's UnloadResource.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
bool
zShadowCaster2::ReadExtruded(const zString& file, int validComponents, const char* failure, Geometry& geom,
                             Source& source)
{
    std::unique_ptr<zMeshLoader> reader;
    if (file.CheckExtension("zvx2"))
    {
        reader.reset(new zZvx2Loader);
    }
    else
    {
        reader.reset(new zZ3d2Loader);
    }
    reader->SetFilename(file);
    reader->SetIndexType(zMeshLoader::Index16);
    reader->SetValidVertexComponents(validComponents | zVertexComponents::Coord);
    if (!reader->Open())
    {
        z_printf("%s\n", failure);
        return false;
    }
    const int numVertices = reader->GetNumVertices();
    const int width = reader->GetVertexWidth();
    // doubled indices must stay 16-bit
    if (numVertices > 0x8000 || width < 3 || !(reader->GetVertexComponents() & zVertexComponents::Coord))
    {
        reader->Close();
        z_printf("%s '%s' has too many vertices or no positions\n", failure, Core::QuotedText(file.Get()).Get());
        return false;
    }
    source.vertices.assign((size_t)numVertices * width, 0.0f);
    source.width = width;
    source.components = reader->GetVertexComponents();
    // Everything is collected in a local and moved to the caller at the end, so a failed read
    // leaves geom unchanged. The source argument has no such guarantee and may be partly filled.
    Geometry g;
    g.indices.resize(reader->GetNumIndices());
    g.edges.resize(reader->GetNumEdges());
    bool ok = reader->ReadVertices(source.vertices.data(), (int)(source.vertices.size() * sizeof(float))) &&
              reader->ReadIndices(g.indices.data(), (int)(g.indices.size() * sizeof(uint16_t))) &&
              (g.edges.empty() || reader->ReadEdges(g.edges.data(), (int)(g.edges.size() * sizeof(zMeshLoader::Edge))));
    for (int i = 0; i < reader->GetNumGroups(); i++)
    {
        zMeshGroup grp = reader->GetGroup(i);
        // Only vertex ranges double, for example 10 and 5 become 20 and 10. Index and edge ranges
        // stay, as the number of triangles and edges does not change.
        grp.SetFirstVertex(2 * grp.GetFirstVertex());
        grp.SetNumVertices(2 * grp.GetNumVertices());
        g.groups.push_back(grp);
    }
    reader->Close();
    if (!ok)
    {
        z_printf("%s\n", failure);
        return false;
    }
    g.vertices.resize((size_t)numVertices * 8);
    for (int i = 0; i < numVertices; i++)
    {
        const float* s = &source.vertices[(size_t)i * width];
        float* d = &g.vertices[(size_t)i * 8];
        // The first three floats of a source vertex are its position. A vertex at (1,2,3) becomes
        // (1,2,3,0) followed by (1,2,3,1).
        d[0] = d[4] = s[0];
        d[1] = d[5] = s[1];
        d[2] = d[6] = s[2];
        d[3] = 0.0f;
        d[7] = 1.0f;
    }
    for (uint16_t& i : g.indices) i = (uint16_t)(2 * i);
    for (zMeshLoader::Edge& e : g.edges)
    {
        // The edge's face numbers are left alone, since they count triangles and not vertices.
        e.vertex[0] = (uint16_t)(2 * e.vertex[0]);
        e.vertex[1] = (uint16_t)(2 * e.vertex[1]);
    }
    geom = std::move(g);
    return true;
}

//------------------------------------------------------------------------------
bool
zStaticShadowCaster2::LoadResource()
{
    z_assert(!this->IsLoaded() && this->geom.vertices.empty());
    Source source;
    if (!ReadExtruded(this->GetFilename(), zVertexComponents::Coord, "Error loading shadow mesh data!", this->geom,
                      source))
    {
        return false;
    }
    if (!this->SetupFaces(this->geom))
    {
        // Dropped again because the next load asserts that the geometry is empty.
        this->geom = Geometry();
        return false;
    }
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
void
zStaticShadowCaster2::UnloadResource()
{
    z_assert(this->IsLoaded());
    this->geom = Geometry();
    this->ClearFaces();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zStaticShadowCaster2::BuildShadowVolume(const zLight& light, const matrix44& lightInModel, bool caps)
{
    z_assert(this->IsLoaded());
    // LightChanged also records the light, so it must run once per call. An unchanged light skips
    // the flags, but the indices are still rewritten below, as caps may differ from the last call.
    if (this->LightChanged(light, lightInModel) && !this->UpdateFaceLitFlags(light, lightInModel))
    {
        this->drawCount = 0;
        return;
    }
    // Needed besides the check above: a second call with the same unsupported light reports no
    // change, skips UpdateFaceLitFlags and would otherwise build a volume from the flags of an
    // earlier light.
    if (zLight::Point != light.GetType() && zLight::Directional != light.GetType())
    {
        this->drawCount = 0;
        return;
    }
    this->WriteIndexBuffer(this->geom, caps);
}

//------------------------------------------------------------------------------
void
zStaticShadowCaster2::SetupShadowVolume(const zLight& light, const matrix44& lightInModel)
{
    // The z-fail method counts surfaces behind the scene's depth and needs a closed volume, hence
    // the caps. Without a shadow server the closed form is built.
    bool caps = zShadowServer2::HasInstance() ? zShadowServer2::Instance()->GetUseZFail() : true;
    this->BuildShadowVolume(light, lightInModel, caps);
    // The volume is built first, since ApplyVolume uploads as many indices as drawCount says. The
    // vertex mesh is written once, because a static caster changes its indices per light but not
    // its vertices.
    if (this->OpenDeviceMeshes(this->geom, this->GetFilename() + "_sv", zMesh2::WriteOnce | zMesh2::NeedsVertexShader))
    {
        this->ApplyVolume(this->geom);
    }
    else
    {
        this->appliedCount = 0;
    }
}
