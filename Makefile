# The two commands of a fresh machine: `make run` and `make test`.
.PHONY: run test bench deps build build-asan test-default test-asan clean

JOBS ?= $(shell nproc)
RUN_ARGS ?=

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

build-asan: build
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# With a display (or options) the game in a window; without one the headless tours.
run: build
	bash host/desktop/tours/run.sh build/default $(RUN_ARGS)

test-default: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan

test: test-default test-asan

# Every benchmark program of bench/, once, on the optimised build.
bench: build
	cmake --build --preset default --target run_benchmarks

clean:
	rm -rf build
