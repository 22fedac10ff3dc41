// The instructions the stream kernels may execute, checked on the linked
// test program by symbol: every member the FMA-level stream filler stores
// (the F16C-named members it reuses included) holds no F16C instruction; the
// SSE2, scalar and level-independent members, and the lower levels' stream
// entries of the input-image records, hold no VEX-encoded, SSE4.1, FMA or
// F16C instruction. Each function is checked together with every function
// of the system it calls, except the half helpers that choose F16C at run
// time.

#include "DisassemblySupport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace streamkerneldisassemblytest {

namespace {

using namespace kernel_disassembly;
using vdr::KernelLevel;

using StreamKernelDisassembly = DisassemblyTest;

TEST_F(StreamKernelDisassembly, FmaLevelMembersHaveNoF16cInstruction)
{
    expectClean(membersOf(KernelLevel::Fma, "vdr::streamInterp"), isF16c);
}

TEST_F(StreamKernelDisassembly, LowerLevelAndSharedMembersStayWithinSse2)
{
    for (KernelLevel level : {KernelLevel::Sse2, KernelLevel::Scalar})
        for (const char* prefix : {"vdr::streamInterp", "vdr::RenderImage::streamEntry"})
            expectClean(membersOf(level, prefix), isBeyondSse2);
}

// The check itself finds what it looks for.
TEST_F(StreamKernelDisassembly, DetectsF16cInTheF16cHalfMembers)
{
    EXPECT_NE(firstForbidden(program(), "vdr::streamInterpBilinearRGBAHalfF16c", isF16c), "");
    EXPECT_NE(firstForbidden(program(), "vdr::streamInterpCubicNormalRGBA8F16c", isBeyondSse2), "");
}

} // namespace

} // namespace streamkerneldisassemblytest
