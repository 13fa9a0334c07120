/*
 * Reads the facts about the running machine from the Platform layer once, in the constructor,
 * after which the getters return the stored values. SysFunc::GetSystemInfo shares one such object
 * across the process. Two static helpers turn the enum values into lower-case texts.
 */
#include "foundation/core/systeminfo.h"
#include "platform/system/sysinfo.h"

namespace Core
{
SystemInfo::SystemInfo() :
    // None of the named platforms: this build runs on none of them.
    platform(UnknownPlatform),
    cpuType(UnknownCpuType),
    numCpuCores(0),
    pageSize(0)
{
    // The PowerPC types have texts below but are not set here.
    switch (::Platform::ProcessorArch())
    {
        case ::Platform::CpuX86_32: this->cpuType = X86_32; break;
        case ::Platform::CpuX86_64: this->cpuType = X86_64; break;
        default:                    this->cpuType = UnknownCpuType; break;
    }
    this->numCpuCores = ::Platform::ProcessorCount();
    this->pageSize = ::Platform::PageSize();
}

Util::String
SystemInfo::PlatformAsString(Platform p)
{
    // UnknownPlatform and values outside the enum both take the default branch.
    switch (p)
    {
        case Win32:   return "win32";
        case Xbox360: return "xbox360";
        case Wii:     return "wii";
        case PS3:     return "ps3";
        default:      return "unknownplatform";
    }
}

Util::String
SystemInfo::CpuTypeAsString(CpuType c)
{
    switch (c)
    {
        case X86_32:          return "x86_32";
        case X86_64:          return "x86_64";
        case PowerPC_Xbox360: return "powerpc_xbox360";
        case PowerPC_PS3:     return "powerpc_ps3";
        case PowerPC_Wii:     return "powerpc_wii";
        default:              return "unknowncputype";
    }
}
} // namespace Core
