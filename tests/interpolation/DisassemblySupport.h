#pragma once

// The instruction check of the kernel tests: disassembles the running test
// program once, and answers whether a function, with everything of the
// system it calls, uses an instruction outside a set.
//
// Functions are keyed by their mangled symbol, which is unique per function
// and per template instance and carries no spaces; objdump's demangled form
// prints return types and template arguments that an ad-hoc parse confuses
// with the name. Names are looked up in the demangled form without the
// argument list ("vdr::interpBilinearRGBA8Sse2").

#include <cxxabi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interpolation/InterpolationKernels.h"

namespace kernel_disassembly {

struct Function {
    std::string displayName;
    std::vector<std::string> mnemonics;
    std::set<std::string> callees; // mangled
};

struct Program {
    std::map<std::string, Function> bySymbol;      // mangled -> function
    std::map<std::string, std::string> byName;     // plain demangled name -> mangled
    // Every function of the program (the system's or not) with an
    // instruction beyond SSE2, and the weak (inline, template) symbols.
    std::set<std::string> beyondSse2;
    std::set<std::string> weak;
};

inline std::string demangle(const std::string& symbol)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : symbol;
}

// The demangled name of a plain (non-template) function without its
// argument list; template instances keep their full form and are never
// looked up by name.
inline std::string plainName(const std::string& demangled)
{
    const size_t paren = demangled.find('(');
    return paren == std::string::npos ? demangled : demangled.substr(0, paren);
}

// Whether a call target belongs to the system: its own namespaces, where a
// function compiled in one level unit could reach another level's caller.
inline bool isSystemSymbol(const std::string& symbol)
{
    for (const char* prefix : {"_ZN3vdr", "_ZNK3vdr", "_ZN10KvRenderer", "_ZNK10KvRenderer"})
        if (symbol.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The symbol inside "<...>" of a header or call line, without "+0x.." and
// "@plt"; empty when there is none.
inline std::string symbolInAngles(const std::string& text)
{
    const size_t lt = text.find('<');
    const size_t gt = text.rfind('>');
    if (lt == std::string::npos || gt == std::string::npos || gt <= lt)
        return "";
    std::string symbol = text.substr(lt + 1, gt - lt - 1);
    const size_t plus = symbol.rfind("+0x");
    if (plus != std::string::npos)
        symbol.resize(plus);
    if (symbol.find('@') != std::string::npos)
        return ""; // through the PLT: outside this program
    return symbol;
}

inline bool isBeyondSse2(const std::string& m);

// Reads `objdump -d --no-show-raw-insn` output (mangled names) line by line.
class Parser {
public:
    explicit Parser(Program& out) : out_(out) {}

    void line(std::string s)
    {
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        // Function header: "0000000000401000 <symbol>:"
        if (!s.empty() && s[0] != ' ' && s.back() == ':' && s.find(" <") != std::string::npos) {
            symbol_ = symbolInAngles(s);
            current_ = nullptr;
            beyondSse2Noted_ = false;
            if (!symbol_.empty() && isSystemSymbol(symbol_)) {
                current_ = &out_.bySymbol[symbol_];
                current_->displayName = demangle(symbol_);
                // Compiler clones (".cold", ".isra.0", ...) share the plain
                // name; only the function itself answers to it. Its clones
                // are reached as its call and jump targets.
                if (symbol_.find('.') == std::string::npos)
                    out_.byName[plainName(current_->displayName)] = symbol_;
            }
            return;
        }
        const size_t tab = s.find(":\t");
        if (tab == std::string::npos || symbol_.empty())
            return;
        const std::string insn = s.substr(tab + 2);
        const std::string mnemonic = insn.substr(0, insn.find_first_of(" \t"));
        if (mnemonic.empty())
            return;
        if (!beyondSse2Noted_ && isBeyondSse2(mnemonic)) {
            out_.beyondSse2.insert(symbol_);
            beyondSse2Noted_ = true;
        }
        if (!current_)
            return;
        current_->mnemonics.push_back(mnemonic);
        // Calls and tail calls; jumps inside the function name itself.
        if (mnemonic.rfind("call", 0) == 0 || mnemonic[0] == 'j') {
            const std::string target = symbolInAngles(insn);
            if (!target.empty() && target != symbol_ && isSystemSymbol(target))
                current_->callees.insert(target);
        }
    }

private:
    Program& out_;
    Function* current_ = nullptr;
    std::string symbol_;
    bool beyondSse2Noted_ = false;
};

// Adds the weak symbols `nm` lists for `path` to `out`.
inline void readWeakSymbols(const std::string& path, Program& out)
{
    FILE* pipe = popen(("nm '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return;
    char buffer[16384];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        // "address type name"; weak functions are W (or V for objects).
        char type = 0;
        char name[16384];
        if (std::sscanf(buffer, "%*s %c %16383s", &type, name) == 2 && (type == 'W' || type == 'w'))
            out.weak.insert(name);
    }
    pclose(pipe);
}

// Disassembles this program; false when objdump is missing or printed
// nothing of the system.
inline bool disassembleSelf(Program& out)
{
    if (std::system("objdump --version > /dev/null 2>&1") != 0)
        return false;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return false;
    const std::string command = "objdump -d --no-show-raw-insn '" + self.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    Parser parser(out);
    char buffer[16384];
    std::string pending; // a line longer than the buffer arrives in pieces
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        pending += buffer;
        if (pending.back() == '\n') {
            parser.line(std::move(pending));
            pending.clear();
        }
    }
    if (!pending.empty())
        parser.line(std::move(pending));
    pclose(pipe);
    readWeakSymbols(self.string(), out);
    return !out.bySymbol.empty();
}

inline bool startsWithAny(const std::string& m, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (m.rfind(p, 0) == 0)
            return true;
    return false;
}

inline bool isF16c(const std::string& m) { return startsWithAny(m, {"vcvtph2ps", "vcvtps2ph"}); }

// VEX-encoded (AVX, FMA, F16C) or SSE4.1.
inline bool isBeyondSse2(const std::string& m)
{
    if (m[0] == 'v' && m.rfind("verr", 0) != 0 && m.rfind("verw", 0) != 0)
        return true;
    return startsWithAny(m, {"pmovzx", "pmovsx", "blendp", "blendvp", "pblendw", "pblendvb", "dpps", "dppd",
                             "insertps", "extractps", "pextrb", "pextrd", "pextrq", "pinsrb", "pinsrd", "pinsrq",
                             "packusdw", "pminsd", "pmaxsd", "pminud", "pmaxud", "pminsb", "pmaxsb", "pminuw",
                             "pmaxuw", "pmulld", "pmuldq", "pcmpeqq", "ptest", "roundps", "roundss", "roundpd",
                             "roundsd", "phminposuw", "mpsadbw", "movntdqa"});
}

// The half helpers test the F16C flag before they run F16C code.
inline bool isDispatchedHalfHelper(const std::string& symbol) { return symbol.rfind("_ZN3vdr4f16c", 0) == 0; }

// The first forbidden instruction reachable from `name` (a plain demangled
// name), as "mnemonic in function"; "" when there is none.
inline std::string firstForbidden(const Program& program, const std::string& name,
                                  bool (*forbidden)(const std::string&))
{
    const auto start = program.byName.find(name);
    if (start == program.byName.end())
        return "";
    std::set<std::string> seen;
    std::vector<std::string> todo = {start->second};
    while (!todo.empty()) {
        const std::string symbol = todo.back();
        todo.pop_back();
        if (!seen.insert(symbol).second || isDispatchedHalfHelper(symbol))
            continue;
        const auto it = program.bySymbol.find(symbol);
        if (it == program.bySymbol.end())
            continue;
        for (const std::string& m : it->second.mnemonics)
            if (forbidden(m))
                return m + " in " + it->second.displayName;
        for (const std::string& c : it->second.callees)
            todo.push_back(c);
    }
    return "";
}

// Names of the form prefix + method + slot + level word of the members a
// level's filler stores (prefix e.g. "vdr::interp"). Only the FMA, SSE2 and
// scalar levels are listed: the F16C level may use every instruction.
inline std::vector<std::string> membersOf(vdr::KernelLevel level, const std::string& prefix)
{
    static const char* const slots[8] = {"RGBA8",     "RGBA16",     "RGBAHalf",     "RGBAFloat",
                                         "RGBA8Wrap", "RGBA16Wrap", "RGBAHalfWrap", "RGBAFloatWrap"};
    std::vector<std::string> names;
    auto add = [&](const char* method, const char* levelWord, bool halfOnly, bool nonHalfOnly) {
        for (int s = 0; s < 8; ++s) {
            const bool half = s % 4 == 2;
            if ((halfOnly && !half) || (nonHalfOnly && half))
                continue;
            names.push_back(prefix + method + slots[s] + levelWord);
        }
    };
#define KD_SHARED(method, mode) add(#method, "", false, false);
    KORVANE_SHARED_METHODS(KD_SHARED)
#undef KD_SHARED
    switch (level) {
    case vdr::KernelLevel::Fma:
#define KD_OWN(method, mode) add(#method, "Fma", false, false);
#define KD_REUSED(method, mode)         \
    add(#method, "Fma", true, false); \
    add(#method, "F16c", false, true);
        KORVANE_FMA_OWN_METHODS(KD_OWN)
        KORVANE_FMA_SHARED_METHODS(KD_REUSED)
#undef KD_OWN
#undef KD_REUSED
        break;
    case vdr::KernelLevel::Sse2:
#define KD_SSE2(method, mode) add(#method, "Sse2", false, false);
        KORVANE_LEVELLED_METHODS(KD_SSE2)
#undef KD_SSE2
        break;
    case vdr::KernelLevel::Scalar:
#define KD_SCALAR(method, mode) add(#method, "Scalar", false, false);
        KORVANE_LEVELLED_METHODS(KD_SCALAR)
#undef KD_SCALAR
        break;
    case vdr::KernelLevel::F16c:
        break;
    }
    return names;
}

// Fixture: one disassembly per test program, shared by the suites that
// include this header.
class DisassemblyTest : public ::testing::Test {
protected:
    static const Program& program()
    {
        static const Program* parsed = [] {
            auto* p = new Program();
            if (!disassembleSelf(*p))
                p->bySymbol.clear();
            return p;
        }();
        return *parsed;
    }
    void SetUp() override
    {
        if (program().bySymbol.empty())
            GTEST_SKIP() << "objdump is not available";
    }

    // Every name is found and none reaches a forbidden instruction.
    static void expectClean(const std::vector<std::string>& names, bool (*forbidden)(const std::string&))
    {
        for (const std::string& name : names) {
            ASSERT_TRUE(program().byName.count(name)) << name << " not found";
            EXPECT_EQ(firstForbidden(program(), name, forbidden), "") << name;
        }
    }
};

} // namespace kernel_disassembly
