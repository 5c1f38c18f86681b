# The two commands of a fresh machine: `make run` and `make test`.
.PHONY: run test bench deps build build-asan build-fuzz test-default test-asan test-fuzz format format-check check-layers lint install clean

JOBS ?= $(shell nproc)
RUN_ARGS ?=
# Where `make install` puts the game (PREFIX=/opt/glamdrift, say).
PREFIX ?= $(HOME)/.local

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

# The libFuzzer targets (clang); they take their assets from the normal build.
build-fuzz: build
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

test-default: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan

# A short run of every fuzz target (tests/fuzz/run.sh runs them longer).
test-fuzz: build-fuzz
	ctest --preset fuzz

# The tree keeps the committed .clang-format layout; `make format` applies it.
format: deps
	@bash scripts/format.sh

format-check: deps
	@bash scripts/format.sh --check

# clang-tidy with the committed .clang-tidy checks over the game layer.
lint: build
	@bash scripts/lint.sh build/default

# Hosts -> game -> engine, and no scene in the store; the self-test plants breaches and
# fails unless each is caught.
check-layers:
	@bash scripts/check-includes.sh --self-test

test: format-check check-layers test-default test-asan test-fuzz

# Every benchmark program of bench/, once, on the optimised build.
bench: build
	cmake --build --preset default --target run_benchmarks

# The program, its assets, a desktop menu entry and the icon under PREFIX.
install: build
	cmake --install build/default --prefix "$(PREFIX)"

clean:
	rm -rf build
