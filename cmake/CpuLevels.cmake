# Processor levels of the kernel families.
#
# A translation unit belongs to one level by the suffix of its file name:
#   *_scalar.cpp  x86-64 baseline, no auto-vectorisation
#   *_sse2.cpp    x86-64 baseline (SSE2)
#   *_fma.cpp     SSE4.1 + FMA
#   *_f16c.cpp    SSE4.1 + FMA + F16C
# Nothing else in the tree is compiled with -mfma or -mf16c, and -mavx2 or
# -march are never used: the run-time level test only checks these features.
# Code in a level's unit lives in that level's namespace (or has internal
# linkage) so that no inline function or template instance compiled with one
# level's flags can be picked by the linker for another level.
set(KORVANE_LEVEL_FLAGS_scalar -fno-tree-vectorize)
set(KORVANE_LEVEL_FLAGS_sse2 "")
set(KORVANE_LEVEL_FLAGS_fma -msse4.1 -mfma)
set(KORVANE_LEVEL_FLAGS_f16c -msse4.1 -mfma -mf16c)

function(korvane_apply_level_flags)
  foreach(src IN LISTS ARGN)
    get_filename_component(stem "${src}" NAME_WE)
    foreach(level scalar sse2 fma f16c)
      if(stem MATCHES "_${level}$")
        set(flags ${KORVANE_LEVEL_FLAGS_${level}})
        if(flags)
          set_property(SOURCE "${src}" APPEND PROPERTY COMPILE_OPTIONS ${flags})
        endif()
        set_property(SOURCE "${src}" APPEND PROPERTY COMPILE_DEFINITIONS KORVANE_LEVEL_${level}=1)
        # A precompiled header made without the level's flags does not fit.
        set_property(SOURCE "${src}" PROPERTY SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()
