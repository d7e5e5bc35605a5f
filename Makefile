# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
OPT_DIR  := build/opt
REL_DIR  := build/release

.PHONY: all deps test run bench shop clean

all: release

deps:
	@bash scripts/install-deps.sh

# Configured every time, so that new folders of tests are found.
release: deps
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF -DTQ_BENCH=ON > /dev/null
	cmake --build $(REL_DIR) -j $(JOBS)

# Every test twice: with the sanitizers, and optimized (the optimizer shows
# undefined behaviour that a debug build hides). The optimized build compiles
# the benchmarks too, so that a change that breaks one fails here.
test: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_TESTS=ON > /dev/null
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600
	cmake -S . -B $(OPT_DIR) -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=ON -DTQ_BENCH=ON > /dev/null
	cmake --build $(OPT_DIR) -j $(JOBS)
	cd $(OPT_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Makes the sample shop in shop/ anew (refused while a program has it open).
shop: release
	@bash scripts/make-shop.sh $(REL_DIR) shop

# The till in shop/; the sample databases are made only when there are none.
run: release
	@bash scripts/start-till.sh $(REL_DIR) shop

bench: release
	@bash scripts/run-bench.sh $(REL_DIR)

clean:
	rm -rf build
