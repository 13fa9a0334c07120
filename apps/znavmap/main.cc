//------------------------------------------------------------------------------
//  znavmap: writes a level's navigation map and its border wall meshes.
//
//  znavmap input output.map
//
//  The input is a navigation map (".map", any version) or a ground mesh
//  (".z3d2", ".zvx2", ".z3d") whose triangles are the walkable area: its
//  vertices become the nodes (vertices at one position are one node) and
//  the triangles' edges the neighbours. The output map gets its border
//  derived (border flags and penalties) and the wall meshes
//  "<name>_0.zvx2", "<name>_1.zvx2" ... beside it, which the level loader
//  attaches as static collide shapes. A level "x" finds its map as
//  "export:navigation/x.map".
//
//  The exit code is 0 on success, 1 when a file was refused or could not
//  be written, 2 for a bad command line.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/tools/zmeshbuilder.h"
#include "foundation/core/coreserver.h"
#include "framework/navigation/map.h"

namespace
{
int
Usage()
{
    fprintf(stderr, "usage: znavmap input(.map|.z3d2|.zvx2|.z3d) output.map\n");
    return 2;
}

/// the mesh's triangles as a graph; false with a message when there is none
bool
GraphFromMesh(const char* file, Navigation::Map* map)
{
    zMeshBuilder mesh;
    if (!mesh.Load(zFileServer2::Instance(), file))
    {
        fprintf(stderr, "znavmap: could not read '%s'\n", Core::QuotedText(file).Get());
        return false;
    }
    // vertices at one position (to a thousandth) are one node
    std::map<std::tuple<long, long, long>, int> nodeAt;
    std::vector<int> nodeOf(mesh.GetNumVertices());
    Util::Array<vector3> positions;
    Util::Array<Util::Array<int>> neighbors;
    for (int i = 0; i < mesh.GetNumVertices(); i++)
    {
        const vector3& c = mesh.GetVertexAt(i).GetCoord();
        auto key = std::make_tuple(std::lround(c.x * 1000.0), std::lround(c.y * 1000.0), std::lround(c.z * 1000.0));
        auto found = nodeAt.find(key);
        if (found == nodeAt.end())
        {
            found = nodeAt.emplace(key, positions.Size()).first;
            positions.Append(c);
            neighbors.Append(Util::Array<int>());
        }
        nodeOf[i] = found->second;
    }
    for (int t = 0; t < mesh.GetNumTriangles(); t++)
    {
        int v[3];
        mesh.GetTriangleAt(t).GetVertexIndices(v[0], v[1], v[2]);
        for (int e = 0; e < 3; e++)
        {
            int a = nodeOf[v[e]], b = nodeOf[v[(e + 1) % 3]];
            if (a == b)
            {
                continue;
            }
            if (InvalidIndex == neighbors[a].FindIndex(b))
            {
                neighbors[a].Append(b);
            }
            if (InvalidIndex == neighbors[b].FindIndex(a))
            {
                neighbors[b].Append(a);
            }
        }
    }
    if (positions.IsEmpty())
    {
        fprintf(stderr, "znavmap: '%s' has no vertices\n", Core::QuotedText(file).Get());
        return false;
    }
    return map->SetGraph(positions, neighbors);
}

int
Run(const char* in, const char* out)
{
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    zString input(in);
    if (input.CheckExtension("map"))
    {
        if (!map->Load(input))
        {
            fprintf(stderr, "znavmap: could not load '%s'\n", Core::QuotedText(in).Get());
            return 1;
        }
    }
    else if (!GraphFromMesh(in, map))
    {
        return 1;
    }
    if (!map->Save(out))
    {
        fprintf(stderr, "znavmap: could not write '%s'\n", Core::QuotedText(out).Get());
        return 1;
    }
    int border = 0;
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        border += map->GetNode(i).border ? 1 : 0;
    }
    printf("znavmap: '%s': %d nodes, %d on the border\n", Core::QuotedText(out).Get(), map->GetNumNodes(), border);
    return 0;
}
} // namespace

int
main(int argc, char** argv)
{
    const char* files[2] = { 0, 0 };
    int numFiles = 0;
    for (int i = 1; i < argc; i++)
    {
        if (argv[i][0] == '-' && argv[i][1] == '-')
        {
            return Usage();
        }
        if (numFiles == 2)
        {
            return Usage();
        }
        files[numFiles++] = argv[i];
    }
    if (numFiles != 2)
    {
        return Usage();
    }
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->Open();
    int exitCode;
    {
        zKernelServer* ks = new zKernelServer;
        zFileServer2::Instance()->SetProjectAssigns();
        exitCode = Run(files[0], files[1]);
        delete ks;
    }
    coreServer->Close();
    coreServer = 0;
    return exitCode;
}
