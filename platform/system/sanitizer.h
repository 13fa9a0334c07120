#pragma once
//------------------------------------------------------------------------------
/**
    @file sanitizer.h

    The one test of a build with AddressSanitizer. g++ defines
    __SANITIZE_ADDRESS__; clang before 16 does not and answers through
    __has_feature instead. HALVANE_ASAN is 1 under the sanitizer, else 0.
*/
#if defined(__SANITIZE_ADDRESS__)
#define HALVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVANE_ASAN 1
#endif
#endif
#if !defined(HALVANE_ASAN)
#define HALVANE_ASAN 0
#endif
