// The instructions each level's kernels may execute, checked on the linked
// test program by symbol: the FMA level's members (the F16C-named members it
// reuses included) hold no F16C instruction; the SSE2, scalar and
// level-independent members hold no VEX-encoded, SSE4.1, FMA or F16C
// instruction. Each kernel is checked together with every function of the
// system it calls, except the half helpers that choose F16C at run time.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interpolation/InterpolationKernels.h"

namespace {

struct Function {
    std::vector<std::string> mnemonics;
    std::set<std::string> callees;
};

std::string baseName(const std::string& demangled)
{
    const size_t paren = demangled.find('(');
    return paren == std::string::npos ? demangled : demangled.substr(0, paren);
}

// Parses `objdump -d -C --no-show-raw-insn` of this program, keeping the
// functions of namespace vdr.
bool disassemble(std::map<std::string, Function>& out)
{
    if (std::system("objdump --version > /dev/null 2>&1") != 0)
        return false;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return false;
    const std::string command = "objdump -d -C --no-show-raw-insn '" + self.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[8192];
    Function* current = nullptr;
    std::string currentName;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        if (s.size() > 2 && s[0] != ' ' && s.back() == ':' && s.find(" <") != std::string::npos) {
            const size_t a = s.find(" <") + 2;
            const std::string name = s.substr(a, s.size() - a - 2);
            if (name.rfind("vdr::", 0) == 0) {
                currentName = baseName(name);
                current = &out[currentName];
            } else {
                current = nullptr;
            }
            continue;
        }
        if (!current)
            continue;
        const size_t tab = s.find(":\t");
        if (tab == std::string::npos)
            continue;
        std::string insn = s.substr(tab + 2);
        const size_t sp = insn.find_first_of(" \t");
        const std::string mnemonic = insn.substr(0, sp);
        current->mnemonics.push_back(mnemonic);
        if (mnemonic.rfind("call", 0) == 0 || mnemonic[0] == 'j') {
            const size_t lt = insn.find(" <");
            const size_t gt = insn.rfind('>');
            if (lt != std::string::npos && gt != std::string::npos && gt > lt) {
                std::string target = insn.substr(lt + 2, gt - lt - 2);
                const size_t plus = target.rfind("+0x");
                if (plus != std::string::npos)
                    target = target.substr(0, plus);
                target = baseName(target);
                if (target.rfind("vdr::", 0) == 0 && target != currentName)
                    current->callees.insert(target);
            }
        }
    }
    pclose(pipe);
    return !out.empty();
}

bool startsWithAny(const std::string& m, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (m.rfind(p, 0) == 0)
            return true;
    return false;
}

bool isF16c(const std::string& m) { return startsWithAny(m, {"vcvtph2ps", "vcvtps2ph"}); }

bool isBeyondSse2(const std::string& m)
{
    if (m[0] == 'v' && m.rfind("verr", 0) != 0 && m.rfind("verw", 0) != 0)
        return true; // VEX: AVX, FMA, F16C
    return startsWithAny(m, {"pmovzx", "pmovsx", "blendp", "blendvp", "pblendw", "pblendvb", "dpps", "dppd",
                             "insertps", "extractps", "pextrb", "pextrd", "pextrq", "pinsrb", "pinsrd", "pinsrq",
                             "packusdw", "pminsd", "pmaxsd", "pminud", "pmaxud", "pminsb", "pmaxsb", "pminuw",
                             "pmaxuw", "pmulld", "pmuldq", "pcmpeqq", "ptest", "roundps", "roundss", "roundpd",
                             "roundsd", "phminposuw", "mpsadbw", "movntdqa"});
}

// The named members a level's filler stores.
std::vector<std::string> membersOf(vdr::KernelLevel level)
{
    static const char* slots[8] = {"RGBA8", "RGBA16", "RGBAHalf", "RGBAFloat",
                                   "RGBA8Wrap", "RGBA16Wrap", "RGBAHalfWrap", "RGBAFloatWrap"};
    std::vector<std::string> names;
    auto add = [&](const char* method, const char* levelWord, bool halfOnly, bool nonHalfOnly) {
        for (int s = 0; s < 8; ++s) {
            const bool half = s % 4 == 2;
            if ((halfOnly && !half) || (nonHalfOnly && half))
                continue;
            names.push_back(std::string("vdr::interp") + method + slots[s] + levelWord);
        }
    };
#define KT_SHARED(method, mode) add(#method, "", false, false);
    KORVANE_SHARED_METHODS(KT_SHARED)
#undef KT_SHARED
    switch (level) {
    case vdr::KernelLevel::Fma:
#define KT_OWN(method, mode) add(#method, "Fma", false, false);
#define KT_REUSED(method, mode) add(#method, "Fma", true, false); add(#method, "F16c", false, true);
        KORVANE_FMA_OWN_METHODS(KT_OWN)
        KORVANE_FMA_SHARED_METHODS(KT_REUSED)
#undef KT_OWN
#undef KT_REUSED
        break;
    case vdr::KernelLevel::Sse2:
#define KT_SSE2(method, mode) add(#method, "Sse2", false, false);
        KORVANE_LEVELLED_METHODS(KT_SSE2)
#undef KT_SSE2
        break;
    default:
#define KT_SCALAR(method, mode) add(#method, "Scalar", false, false);
        KORVANE_LEVELLED_METHODS(KT_SCALAR)
#undef KT_SCALAR
        break;
    }
    return names;
}

// The first forbidden instruction reachable from `name`, or "".
std::string firstForbidden(const std::map<std::string, Function>& fns, const std::string& name,
                           bool (*forbidden)(const std::string&))
{
    std::set<std::string> seen;
    std::vector<std::string> todo = {name};
    while (!todo.empty()) {
        const std::string n = todo.back();
        todo.pop_back();
        // The half helpers test the F16C flag before they run F16C code.
        if (!seen.insert(n).second || n.rfind("vdr::f16c::", 0) == 0)
            continue;
        const auto it = fns.find(n);
        if (it == fns.end())
            continue;
        for (const std::string& m : it->second.mnemonics)
            if (forbidden(m))
                return m + " in " + n;
        for (const std::string& c : it->second.callees)
            todo.push_back(c);
    }
    return "";
}

class KernelDisassembly : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        functions = new std::map<std::string, Function>();
        available = disassemble(*functions);
    }
    static void TearDownTestSuite()
    {
        delete functions;
        functions = nullptr;
    }
    void SetUp() override
    {
        if (!available)
            GTEST_SKIP() << "objdump is not available";
    }
    static std::map<std::string, Function>* functions;
    static bool available;
};

std::map<std::string, Function>* KernelDisassembly::functions = nullptr;
bool KernelDisassembly::available = false;

TEST_F(KernelDisassembly, FmaLevelMembersHaveNoF16cInstruction)
{
    for (const std::string& name : membersOf(vdr::KernelLevel::Fma)) {
        ASSERT_TRUE(functions->count(name)) << name << " not found";
        EXPECT_EQ(firstForbidden(*functions, name, isF16c), "") << name;
    }
}

TEST_F(KernelDisassembly, LowerLevelAndSharedMembersStayWithinSse2)
{
    for (vdr::KernelLevel level : {vdr::KernelLevel::Sse2, vdr::KernelLevel::Scalar})
        for (const std::string& name : membersOf(level)) {
            ASSERT_TRUE(functions->count(name)) << name << " not found";
            EXPECT_EQ(firstForbidden(*functions, name, isBeyondSse2), "") << name;
        }
}

// The check itself finds what it looks for.
TEST_F(KernelDisassembly, DetectsF16cInTheF16cHalfMembers)
{
    EXPECT_NE(firstForbidden(*functions, "vdr::interpBilinearRGBAHalfF16c", isF16c), "");
    EXPECT_NE(firstForbidden(*functions, "vdr::interpCubicNormalRGBA8F16c", isBeyondSse2), "");
}

} // namespace
