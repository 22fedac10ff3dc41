# Written by tools/test-seconds.py from a two-core run of tools/test.sh:
# the seconds each test that ran at least 3 s took there, per tree.
# CTest starts the highest cost first, so these lists make a fresh tree start
# its long tests first (cmake/KorvaneTests.cmake); a test not named here
# starts after them. Write it again when tests grow or move between shards.
set(KORVANE_TEST_SECONDS_release
    ui-0 118
    webtour 69
    ui-4 51
    ui_dpi144 29
    ui-5 26
    panorama-8 25
    ui-3 24
    ui_xvfb 24
    panorama-19 23
    io 23
    panorama-18 22
    panorama-3 21
    ui-1 20
    panorama-11 20
    panorama-12 20
    panorama-4 19
    panorama-13 15
    panorama-20 12
    panorama-17 12
    panorama-0 11
    panorama-14 11
    panorama-10 10
    tools 8
    ui-2 8
    view 7
    panorama-2 7
    panorama-6 7
    panorama-5 7
    program 6
    render-1 6
    panorama-16 6
    render-0 5
    interpolation-1 4
    panorama-1 4
    panorama-15 4
    interpolation-0 4
    panorama-7 4
    plugins 4
    matching 3
)
set(KORVANE_TEST_SECONDS_tsan
    matching 52
    render-1 48
    panorama-20 37
    image 36
    panorama-2 34
    panorama-0 33
    render-0 29
    panorama-1 28
    panorama-15 26
    panorama-16 25
    panorama-5 14
    panorama-8 10
    interpolation-0 10
    panorama-10 9
    interpolation-1 9
    panorama-18 8
    panorama-19 7
    panorama-3 6
    panorama-4 6
    panorama-9 5
    panorama-7 5
    panorama-6 3
)
set(KORVANE_TEST_SECONDS_asan
    ui-0 152
    ui-4 83
    ui-5 64
    ui-3 61
    ui_xvfb 55
    ui_dpi144 49
    panorama-12 47
    webtour 45
    io 45
    ui-1 44
    panorama-18 44
    panorama-19 43
    panorama-3 41
    panorama-4 40
    panorama-8 38
    panorama-11 38
    panorama-13 32
    panorama-0 28
    panorama-17 21
    panorama-20 21
    render-1 19
    panorama-14 18
    ui-2 17
    view 15
    panorama-5 15
    panorama-6 15
    tools 13
    render-0 12
    panorama-1 12
    panorama-10 12
    matching 12
    panorama-16 12
    panorama-2 10
    panorama-15 8
    program 7
    plugins 7
    registration 6
    fuzz_project_load 6
    image 5
    panorama-7 5
    color 4
    fuzz_pio_jxl 3
    ui_german_numbers 3
)
