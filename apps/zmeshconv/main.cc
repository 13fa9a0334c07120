//------------------------------------------------------------------------------
//  zmeshconv: converts mesh files between z3d, z3d2 and ZVX2.
//
//  zmeshconv [options] input output
//
//  The formats follow the file extensions (".z3d", ".z3d2", ".zvx2"; a
//  ".z3d" output is written as one file per group, "name_0.z3d" ...).
//  Options:
//    --pack-normals  normals, tangents and binormals as four bytes (ZVX2)
//    --pack-uvs      texture coordinates as two 16-bit values (ZVX2)
//    --pack-colors   colours as four bytes (ZVX2)
//    --pack-weights  skin weights and joint indices as four bytes (ZVX2)
//    --cleanup       merges vertices that compare equal
//    --edges         builds the edge list
//    --check         prints the geometry check's findings
//  The exit code is 0 on success, 1 when a file was refused, 2 for a bad
//  command line.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include <cstdio>
#include <cstring>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/tools/zmeshbuilder.h"
#include "foundation/core/coreserver.h"

namespace
{
int
Usage()
{
    fprintf(stderr, "usage: zmeshconv [--pack-normals] [--pack-uvs] [--pack-colors] [--pack-weights] "
                    "[--cleanup] [--edges] [--check] input output\n");
    return 2;
}

int
Convert(zMeshBuilder& b, const char* in, const char* out, bool cleanup, bool edges, bool check)
{
    zFileServer2* fs = zFileServer2::Instance();
    if (!b.Load(fs, in))
    {
        fprintf(stderr, "zmeshconv: could not read '%s'\n", Core::QuotedText(in).Get());
        return 1;
    }
    if (cleanup)
    {
        b.Cleanup(0);
    }
    if (edges && b.GetNumTriangles() > 0 && !b.BuildEdges())
    {
        fprintf(stderr, "zmeshconv: could not build the edges of '%s'\n", Core::QuotedText(in).Get());
        return 1;
    }
    if (check)
    {
        Util::Array<zString> msgs = b.CheckGeometry();
        for (int i = 0; i < msgs.Size(); i++)
        {
            fprintf(stderr, "%s", msgs[i].Get());
        }
    }
    if (!b.Save(fs, out))
    {
        fprintf(stderr, "zmeshconv: could not write '%s'\n", Core::QuotedText(out).Get());
        return 1;
    }
    return 0;
}
} // namespace

int
main(int argc, char** argv)
{
    bool cleanup = false, edges = false, check = false;
    bool pack[4] = { false, false, false, false };
    const char* files[2] = { 0, 0 };
    int numFiles = 0;
    for (int i = 1; i < argc; i++)
    {
        const char* a = argv[i];
        if (0 == strcmp(a, "--pack-normals")) pack[0] = true;
        else if (0 == strcmp(a, "--pack-uvs")) pack[1] = true;
        else if (0 == strcmp(a, "--pack-colors")) pack[2] = true;
        else if (0 == strcmp(a, "--pack-weights")) pack[3] = true;
        else if (0 == strcmp(a, "--cleanup")) cleanup = true;
        else if (0 == strcmp(a, "--edges")) edges = true;
        else if (0 == strcmp(a, "--check")) check = true;
        else if (a[0] == '-' && a[1] == '-') return Usage();
        else if (numFiles < 2) files[numFiles++] = a;
        else return Usage();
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
        {
            zMeshBuilder b;
            b.SetPackNormals(pack[0]);
            b.SetPackUvs(pack[1]);
            b.SetPackColors(pack[2]);
            b.SetPackWeights(pack[3]);
            exitCode = Convert(b, files[0], files[1], cleanup, edges, check);
        }
        delete ks;
    }
    coreServer->Close();
    coreServer = 0;
    return exitCode;
}
