# The everyday commands; each installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: deps configure build run screenshot test test-sanitize bench clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/Brevane

screenshot: build
	scripts/screenshot $(BUILD)/src/Brevane docs

# A test that skips itself says why; ctest alone would not show it.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	scripts/skipped-tests $(BUILD); exit $$status

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	scripts/skipped-tests $(ASAN_BUILD); exit $$status

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	for benchmark in $$(find $(BUILD)/bench -name '*_benchmark' -type f -executable | sort); do \
		$$benchmark || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# For the current user, no root needed; PREFIX=... installs elsewhere, and uninstall takes the same.
PREFIX ?= $(HOME)/.local

.PHONY: install uninstall

install: build
	desktop/install-user install $(BUILD)/src/Brevane "$(PREFIX)"

uninstall:
	desktop/install-user uninstall "$(PREFIX)"
