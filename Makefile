# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
REL_DIR  := build/release

.PHONY: all deps test run bench shop clean

all: release

deps:
	@bash scripts/install-deps.sh

$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_TESTS=ON

$(REL_DIR)/CMakeCache.txt:
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF -DTQ_BENCH=ON

release: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS)

test: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

shop: release
	@bash scripts/make-shop.sh $(REL_DIR) shop

run: shop
	@bash scripts/start-till.sh $(REL_DIR) shop

bench: release
	@bash scripts/run-bench.sh $(REL_DIR)

clean:
	rm -rf build
