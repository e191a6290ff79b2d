#pragma once
// IAudioMeterInformation, the endpoint's peak meter. mingw-w64's endpointvolume.h only
// forward-declares it, so it is declared here from its published IID and method order; a
// header that declares it itself (and defines the usual guard) wins.

#include <endpointvolume.h>
#include <windows.h>

#ifndef __IAudioMeterInformation_INTERFACE_DEFINED__
#define __IAudioMeterInformation_INTERFACE_DEFINED__

// The macro hides the struct from clang-format.
// clang-format off
MIDL_INTERFACE("C02216F6-8C67-4B5B-9D00-D008E73E0064")
IAudioMeterInformation : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE GetPeakValue(float* peak) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT* channelCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 channelCount,
                                                            float* peakValues) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* hardwareSupportMask) = 0;
};
    // clang-format on

#ifdef __CRT_UUID_DECL // mingw-w64's __uuidof; MSVC takes the IID from MIDL_INTERFACE
__CRT_UUID_DECL(IAudioMeterInformation, 0xc02216f6, 0x8c67, 0x4b5b, 0x9d, 0x00, 0xd0, 0x08, 0xe7,
                0x3e, 0x00, 0x64)
#endif

#endif
