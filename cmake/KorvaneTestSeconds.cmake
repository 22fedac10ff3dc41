# Written by tools/test-seconds.py from a two-core run of tools/test.sh:
# the seconds each test that ran at least 3 s took there, per tree.
# CTest starts the highest cost first, so these lists make a fresh tree start
# its long tests first (cmake/KorvaneTests.cmake); a test not named here
# starts after them. Write it again when tests grow or move between shards.
set(KORVANE_TEST_SECONDS_release
    ui-0 79
    webtour 72
    ui_dpi144 68
    ui-4 45
    panorama-19 26
    ui-3 25
    ui-5 24
    panorama-3 23
    panorama-18 23
    io 21
    panorama-8 21
    panorama-12 20
    panorama-11 20
    panorama-4 19
    ui-1 19
    ui_xvfb 18
    panorama-0 14
    panorama-17 13
    panorama-13 13
    panorama-14 13
    panorama-20 12
    panorama-10 9
    panorama-2 8
    tools 8
    panorama-5 8
    view 8
    ui-2 7
    panorama-16 7
    panorama-6 7
    program 7
    render-1 6
    plugins 6
    panorama-15 6
    render-0 5
    interpolation-1 4
    panorama-7 4
    panorama-1 4
    interpolation-0 4
    matching 3
)
set(KORVANE_TEST_SECONDS_tsan
    matching 70
    render-0 51
    render-1 38
    panorama-2 30
    panorama-0 30
    panorama-20 30
    panorama-15 25
    panorama-1 25
    image 25
    panorama-16 23
    interpolation-0 17
    panorama-5 16
    panorama-8 10
    panorama-19 10
    panorama-4 10
    panorama-10 10
    interpolation-1 9
    panorama-3 9
    panorama-7 7
    panorama-18 6
    panorama-9 5
    panorama-6 3
)
set(KORVANE_TEST_SECONDS_asan
    ui-0 164
    ui-4 95
    webtour 87
    ui_dpi144 82
    ui-3 68
    panorama-12 50
    panorama-3 50
    panorama-18 47
    ui-5 47
    panorama-19 46
    panorama-4 43
    io 42
    panorama-8 38
    panorama-11 37
    ui_xvfb 37
    ui-1 34
    panorama-13 34
    panorama-17 27
    panorama-20 25
    tools 23
    panorama-0 22
    panorama-14 18
    panorama-16 15
    panorama-6 15
    render-1 15
    panorama-2 14
    view 14
    panorama-5 14
    panorama-1 14
    matching 13
    ui-2 13
    panorama-10 11
    render-0 11
    panorama-15 10
    program 8
    panorama-7 7
    plugins 6
    registration 6
    fuzz_project_load 6
    image 5
    panorama-9 4
    view_xvfb 3
    fuzz_pio_jxl 3
    color 3
    ui_german_numbers 3
)
