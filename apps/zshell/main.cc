//------------------------------------------------------------------------------
//  zshell: the engine kernel's shell.
//
//  zshell                  reads Tcl commands from standard input until its
//                          end or "exit"; on a terminal with a prompt and
//                          each command's result
//  zshell file [args...]   runs the script file; "argv0", "argv" and
//                          "argc" hold the file and the arguments
//
//  The kernel boots as in the game: the core and I/O servers, the kernel server,
//  the package-archive file server with the project assigns and the
//  archives beside the bundled data tree, and the Tcl script server at
//  "/sys/servers/script". The exit code is 0, or 1 when a script failed.
//------------------------------------------------------------------------------
#include <iostream>
#include <string>
#include <tcl.h>
#include "engine/file/zzpkfileserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/ztclserver.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "platform/console/stdio.h"

namespace
{
void
SetArgs(Tcl_Interp* interp, int argc, char** argv)
{
    Tcl_Obj* list = Tcl_NewListObj(0, 0);
    for (int i = 2; i < argc; i++)
    {
        Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(argv[i], -1));
    }
    Tcl_SetVar2Ex(interp, "argv", 0, list, TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(interp, "argc", 0, Tcl_NewIntObj(argc > 2 ? argc - 2 : 0), TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(interp, "argv0", 0, Tcl_NewStringObj(argc > 1 ? argv[1] : "zshell", -1), TCL_GLOBAL_ONLY);
}

int
RunScriptFile(zTclServer* tcl, const char* file)
{
    zString result;
    return tcl->RunScript(file, result) ? 0 : 1;
}

int
RunInput(zTclServer* tcl)
{
    bool interactive = Platform::StdIsTerminal(Platform::StdIn);
    bool failed = false;
    std::string buffer, line;
    for (;;)
    {
        if (interactive)
        {
            z_printf("%s", buffer.empty() ? tcl->Prompt().Get() : "> ");
        }
        if (!std::getline(std::cin, line))
        {
            break;
        }
        buffer += line;
        buffer += '\n';
        if (!Tcl_CommandComplete(buffer.c_str()))
        {
            continue;
        }
        zString result;
        if (tcl->Run(buffer.c_str(), result))
        {
            // results are shown at the prompt only; "puts" has shown its own
            size_t first = buffer.find_first_not_of(" \t");
            bool isPuts = (first != std::string::npos) && (0 == buffer.compare(first, 5, "puts "));
            if (interactive && result.IsValid() && !isPuts)
            {
                z_printf("%s\n", result.Get());
            }
        }
        else
        {
            failed = true;
        }
        buffer.clear();
        if (!tcl->Trigger())
        {
            break;
        }
    }
    if (interactive)
    {
        z_printf("\n");
    }
    return (failed && !interactive) ? 1 : 0;
}
} // namespace

int
main(int argc, char** argv)
{
    Ptr<Core::CoreServer> coreServer;
    if (!Core::CoreServer::HasInstance())
    {
        coreServer = Core::CoreServer::Create();
        coreServer->Open();
    }
    Ptr<IO::IoServer> ioServer;
    if (!IO::IoServer::HasInstance())
    {
        ioServer = IO::IoServer::Create();
    }
    int exitCode;
    {
        zKernelServer* ks = new zKernelServer;
        ks->ReplaceFileServer("zzpkfileserver");
        zZpkFileServer* fs = (zZpkFileServer*)zFileServer2::Instance();
        fs->SetProjectAssigns();
        if (fs->DirectoryExists("home:"))
        {
            fs->ParseDirectory("home:", "zpk");
        }
        zTclServer* tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
        // errors are printed; the shell decides what they mean
        tcl->SetFailOnError(false);
        SetArgs(tcl->GetInterp(), argc, argv);
        exitCode = (argc > 1) ? RunScriptFile(tcl, argv[1]) : RunInput(tcl);
        tcl->Release();
        delete ks;
    }
    ioServer = 0;
    if (coreServer.isvalid())
    {
        coreServer->Close();
        coreServer = 0;
    }
    return exitCode;
}
