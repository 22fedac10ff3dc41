# Written by tools/test-seconds.py from a two-core run of tools/test.sh:
# the seconds each test that ran at least 3 s took there, per tree.
# CTest starts the highest cost first, so these lists make a fresh tree start
# its long tests first (cmake/KorvaneTests.cmake); a test not named here
# starts after them. Write it again when tests grow or move between shards.
set(KORVANE_TEST_SECONDS_release
    ui-0 136
    webtour 70
    ui_xvfb 67
    ui_dpi144 40
    ui-5 39
    ui-4 38
    ui-3 33
    io 25
    panorama-19 25
    panorama-18 24
    panorama-3 24
    panorama-8 23
    ui-1 23
    panorama-12 20
    panorama-11 20
    panorama-4 19
    ui_xvfb_dpi96 18
    panorama-13 16
    panorama-14 15
    panorama-0 15
    panorama-17 14
    panorama-20 13
    ui-2 11
    panorama-10 9
    tools 9
    panorama-5 8
    panorama-2 7
    view 7
    program 6
    panorama-16 6
    panorama-6 6
    render-1 5
    panorama-1 5
    panorama-15 5
    interpolation-1 4
    render-0 4
    plugins 4
    interpolation-0 4
    panorama-7 3
    make_samples 3
)
set(KORVANE_TEST_SECONDS_tsan
    matching 61
    render-0 44
    render-1 36
    image 36
    panorama-0 29
    panorama-20 28
    panorama-15 27
    panorama-1 26
    panorama-2 26
    panorama-16 24
    panorama-5 14
    panorama-8 10
    panorama-10 9
    interpolation-0 9
    panorama-19 9
    panorama-18 8
    interpolation-1 8
    panorama-3 6
    panorama-9 5
    panorama-7 5
    panorama-4 5
)
set(KORVANE_TEST_SECONDS_asan
    ui-0 142
    ui-3 87
    ui-5 80
    ui_xvfb 68
    ui-4 64
    panorama-12 47
    panorama-3 46
    webtour 46
    panorama-4 43
    ui-1 43
    io 42
    panorama-19 41
    panorama-18 39
    panorama-11 37
    panorama-8 37
    panorama-13 35
    ui_dpi144 35
    panorama-0 32
    panorama-20 26
    panorama-17 22
    ui-2 17
    render-1 16
    panorama-14 15
    tools 14
    panorama-5 13
    panorama-6 13
    panorama-1 13
    view 13
    matching 12
    panorama-16 12
    panorama-10 11
    panorama-15 11
    render-0 11
    panorama-2 10
    program 7
    panorama-7 6
    registration 6
    fuzz_project_load 6
    plugins 5
    image 5
    color 4
    ui_german_numbers 3
    fuzz_pio_jxl 3
)
