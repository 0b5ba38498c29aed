# The everyday commands; each installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: configure program run screenshot build test test-sanitize bench clean

# Goals given together run one after another whatever -j, as most of them configure and build the
# same folder; each build still runs its own $(JOBS) jobs.
.NOTPARALLEL:

# Each command installs its packages, then configures, then builds, in one recipe, so that no
# -j runs a configure beside the install it needs.
RELEASE = -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The program alone: neither tests nor benchmarks, nor their packages.
configure:
	scripts/install-deps run
	scripts/configure $(BUILD) $(RELEASE)

program: configure
	cmake --build $(BUILD) --target brevane -j $(JOBS)

run: program
	$(BUILD)/src/Brevane

screenshot: configure
	scripts/install-deps screenshot
	cmake --build $(BUILD) --target screenshot -j $(JOBS)
	$(BUILD)/tests/support/screenshot docs

# Everything: the program, the tests and the benchmarks, so that the benchmarks keep compiling.
build:
	scripts/install-deps run test bench
	scripts/configure $(BUILD) $(RELEASE) -DBUILD_TESTING=ON -DBREVANE_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)

# A test that skips itself says why; ctest alone would not show it.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	scripts/skipped-tests $(BUILD); exit $$status

test-sanitize:
	scripts/install-deps run test
	scripts/configure $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE=ON -DBUILD_TESTING=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	scripts/skipped-tests $(ASAN_BUILD); exit $$status

bench:
	scripts/install-deps run bench
	scripts/configure $(BUILD) $(RELEASE) -DBREVANE_BENCHMARKS=ON
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	for benchmark in $$(find $(BUILD)/bench -name '*_benchmark' -type f -executable | sort); do \
		$$benchmark || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

.PHONY: deb deb-test

# The Debian package, built apart from the checkout in $(BUILD)/deb and checked by lintian.
deb:
	scripts/install-deps deb
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" scripts/build-deb $(BUILD)

# Installs that package into a throwaway Debian 12 root, runs it there and removes it again. It
# takes minutes, and root: the root it starts from is kept in $(BUILD)/package.
deb-test: deb
	scripts/install-deps deb-test
	tests/package/install-test $(BUILD)/deb $(BUILD)/package

# For the current user, no root needed; PREFIX=... installs elsewhere, and uninstall takes the same.
PREFIX ?= $(HOME)/.local

.PHONY: install uninstall

install: program
	desktop/install-user install $(BUILD)/src/Brevane "$(PREFIX)"

uninstall:
	desktop/install-user uninstall "$(PREFIX)"
