//------------------------------------------------------------------------------
//  zanimconv: converts animation files between zanim2 text and ZAX3 binary.
//
//  zanimconv input output
//
//  The formats follow the file extensions (".zanim2", ".zax2"). The exit
//  code is 0 on success, 1 when a file was refused, 2 for a bad command line.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include <cstdio>
#include <cstring>
#include "engine/anim2/zmemoryanimation.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/coreserver.h"

namespace
{
int
Convert(zKernelServer* ks, const char* in, const char* out)
{
    zString outName(out);
    zString ext = outName.GetExtension();
    if (!(ext == "zanim2") && !(ext == "zax2"))
    {
        fprintf(stderr, "zanimconv: '%s' is neither .zanim2 nor .zax2\n", Core::QuotedText(out).Get());
        return 2;
    }
    zMemoryAnimation* anim = (zMemoryAnimation*)ks->New("zmemoryanimation", "/anim");
    anim->SetFilename(in);
    int exitCode = 0;
    if (!anim->Load())
    {
        fprintf(stderr, "zanimconv: could not read '%s'%s%s\n", Core::QuotedText(in).Get(), anim->GetError().IsEmpty() ? "" : ": ", anim->GetError().Get());
        exitCode = 1;
    }
    else if (!(ext == "zax2" ? anim->SaveZax2(outName) : anim->SaveZanim2(outName)))
    {
        fprintf(stderr, "zanimconv: could not write '%s': %s\n", Core::QuotedText(out).Get(), anim->GetError().Get());
        exitCode = 1;
    }
    anim->Release();
    return exitCode;
}
} // namespace

int
main(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-')
    {
        fprintf(stderr, "usage: zanimconv input.zanim2|input.zax2 output.zax2|output.zanim2\n");
        return 2;
    }
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->Open();
    int exitCode;
    {
        zKernelServer* ks = new zKernelServer;
        exitCode = Convert(ks, argv[1], argv[2]);
        delete ks;
    }
    coreServer->Close();
    coreServer = 0;
    return exitCode;
}
