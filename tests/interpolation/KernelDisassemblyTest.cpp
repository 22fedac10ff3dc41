// The instructions each level's in-memory kernels may execute, checked on
// the linked test program by symbol: the FMA level's members (the F16C-named
// members it reuses included) hold no F16C instruction; the SSE2, scalar and
// level-independent members, and the lower levels' in-memory entries of the
// input-image records, hold no VEX-encoded, SSE4.1, FMA or F16C instruction. Each kernel is checked together with every function of the
// system it calls, except the half helpers that choose F16C at run time.

#include "DisassemblySupport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace kerneldisassemblytest {

namespace {

using namespace kernel_disassembly;
using vdr::KernelLevel;

using KernelDisassembly = DisassemblyTest;

TEST_F(KernelDisassembly, FmaLevelMembersHaveNoF16cInstruction)
{
    expectClean(membersOf(KernelLevel::Fma, "vdr::interp"), isF16c);
}

TEST_F(KernelDisassembly, LowerLevelAndSharedMembersStayWithinSse2)
{
    for (KernelLevel level : {KernelLevel::Sse2, KernelLevel::Scalar})
        for (const char* prefix : {"vdr::interp", "vdr::RenderImage::imageEntry"})
            expectClean(membersOf(level, prefix), isBeyondSse2);
}

// -mfma and -mf16c imply VEX encoding of everything a level unit compiles,
// inline functions of the headers it includes too. A weak copy of such a
// function (inline or template instance outside the level's own namespace)
// could be the one the linker keeps for every caller, baseline code
// included, which would then fail on a processor without AVX.
TEST_F(KernelDisassembly, NoSharedInlineCopyCarriesUpperLevelCode)
{
    const Program& p = program();
    ASSERT_FALSE(p.weak.empty()) << "nm listed no weak symbols";
    for (const std::string& symbol : p.beyondSse2) {
        if (!p.weak.count(symbol))
            continue;
        const std::string name = demangle(symbol);
        // Level namespaces carry their level in the name.
        if (name.find("F16c") != std::string::npos || name.find("Fma") != std::string::npos)
            continue;
        ADD_FAILURE() << "weak " << name << " holds instructions beyond SSE2";
    }
}

// The check itself finds what it looks for.
TEST_F(KernelDisassembly, DetectsF16cInTheF16cHalfMembers)
{
    EXPECT_NE(firstForbidden(program(), "vdr::interpBilinearRGBAHalfF16c", isF16c), "");
    EXPECT_NE(firstForbidden(program(), "vdr::interpCubicNormalRGBA8F16c", isBeyondSse2), "");
}

// A call target that demangles with a return type and template arguments
// (a function template instance) is followed like any other, and a call
// through the PLT or into the standard library is not followed. A name finds the
// function itself, not a cold fragment printed before it.
TEST(DisassemblyParser, FollowsTemplateInstancesWhateverTheirDemangledForm)
{
    Program program;
    Parser parser(program);
    const char* lines[] = {
        "0000000000000800 <_ZN3vdr5outerEv.cold>:\n",
        "     800:\tcall   3000 <_Unwind_Resume@plt>\n",
        "\n",
        "0000000000001000 <_ZN3vdr5outerEv>:\n",
        "    1000:\tcall   2000 <_ZN3vdr5innerILi3EEEvPKv>\n",
        "    1005:\tjmp    1000 <_ZN3vdr5outerEv+0x0>\n",
        "    1007:\tcall   3000 <memcpy@plt>\n",
        "    100c:\tcall   4000 <_ZSt9terminatev>\n",
        "    1011:\tret\n",
        "\n",
        "0000000000002000 <_ZN3vdr5innerILi3EEEvPKv>:\n",
        "    2000:\tvcvtph2ps %xmm0,%xmm1\n",
        "    2005:\tret\n",
        "\n",
        "0000000000004000 <_ZSt9terminatev>:\n",
        "    4000:\tvfmadd231ps %xmm0,%xmm1,%xmm2\n",
    };
    for (const char* line : lines)
        parser.line(line);

    ASSERT_EQ(program.bySymbol.size(), 3u) << "only functions of the system are kept";
    ASSERT_EQ(program.byName.count("vdr::outer"), 1u);
    EXPECT_EQ(program.byName.at("vdr::outer"), "_ZN3vdr5outerEv");
    EXPECT_EQ(program.bySymbol.at("_ZN3vdr5outerEv").callees,
              std::set<std::string>{"_ZN3vdr5innerILi3EEEvPKv"});
    EXPECT_EQ(firstForbidden(program, "vdr::outer", isF16c), "vcvtph2ps in void vdr::inner<3>(void const*)");
    // Instructions beyond SSE2 are noted for every function, the system's or not.
    EXPECT_EQ(program.beyondSse2, (std::set<std::string>{"_ZN3vdr5innerILi3EEEvPKv", "_ZSt9terminatev"}));
}

} // namespace

} // namespace kerneldisassemblytest
