# The floors of the house, bottom to top: the one list that the build
# follows, that tq_library checks every LINKS entry against and that the
# include check (tests/support/include_floors.sh) reads. A folder uses only
# its own files and the floors below it: two folders of one floor never use
# each other, so the programs never use each other.
tq_floor(ground    engine kit)
tq_floor(common    common)
tq_floor(databases databases)
tq_floor(cashday   cashday)
tq_floor(programs  till products params reports tools)

# Above the house: the tests and benchmarks, which may use every floor.
tq_above_floors(tests bench)
