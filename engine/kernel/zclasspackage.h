#pragma once
//------------------------------------------------------------------------------
/**
    The class package. Every module that defines engine classes registers
    them from a static initialiser (zImplementClass); the package hands the
    registered ones to the kernel in the program's fixed class order, so a
    superclass always comes before its subclasses. A class whose module is
    not linked in is simply absent.

    Programs must link the layer libraries whole so that no registration is
    dropped.
*/
#include "engine/kernel/zclass.h"
#include "engine/kernel/zkernelserver.h"

struct zClassModule
{
    const char* name;
    zClassInitFunction initFunction;
    zClassCreatorFunction creatorFunction;
};

/// records a linked-in class; returns true so it can initialise a static
bool zRegisterClassModule(const char* name, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc);
/// the linked-in class of that name, or null
const zClassModule* zFindClassModule(const char* name);
/// registers every linked-in class of the program with the kernel, in order
void zClassPackage();
/// the program's class order
const char* const* zClassPackageOrder(int* count);

/**
    Defines the two functions of an engine class and registers them.
    CMDS is a function void (zClass*) that builds the command table
    (BeginCmds, AddCmd..., EndCmds), or nullptr.
*/
#define zImplementClass(CLASSNAME, CPPCLASS, SUPERCLASSNAME, CMDS) \
    static bool CPPCLASS##_zInit(zClass* cl, zKernelServer* ks) \
    { \
        cl->SetProperName(#CPPCLASS); \
        cl->SetInstanceSize((int)sizeof(CPPCLASS)); \
        ks->AddClass(SUPERCLASSNAME, cl); \
        void (*cmds)(zClass*) = CMDS; \
        if (cmds) { cmds(cl); } \
        return true; \
    } \
    static zRoot* CPPCLASS##_zCreate() { return new CPPCLASS; } \
    [[maybe_unused]] static const bool CPPCLASS##_zRegistered = \
        zRegisterClassModule(CLASSNAME, CPPCLASS##_zInit, CPPCLASS##_zCreate);
