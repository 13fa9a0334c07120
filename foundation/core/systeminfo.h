#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::SystemInfo

    Platform, processor type, core count and page size of the machine.
*/
#include "foundation/util/string.h"

namespace Core
{
class SystemInfo
{
public:
    enum Platform
    {
        Win32 = 0,
        Xbox360,
        Wii,
        PS3,

        UnknownPlatform,
    };
    enum CpuType
    {
        X86_32 = 0,
        X86_64,
        PowerPC_Xbox360,
        PowerPC_PS3,
        PowerPC_Wii,

        UnknownCpuType,
    };

    /// filled from the running machine
    SystemInfo();

    Platform GetPlatform() const { return this->platform; }
    CpuType GetCpuType() const { return this->cpuType; }
    int GetNumCpuCores() const { return this->numCpuCores; }
    int GetPageSize() const { return this->pageSize; }

    static Util::String PlatformAsString(Platform p);
    static Util::String CpuTypeAsString(CpuType c);

protected:
    Platform platform;
    CpuType cpuType;
    int numCpuCores;
    int pageSize;
};
} // namespace Core
