# kelvaro-cli for a cluster: Debian 12 slim with the Debian package made by
# scripts/package.sh, so the image holds exactly what `apt-get install` of the
# package gives (kelvaro-cli, its decode helper, ExifTool), nothing built inside.
#   bash scripts/package.sh
#   podman build -t kelvaro-cli:1.2.10 -f Containerfile build
# (the context is the build folder, where the package lies).
FROM debian:12-slim
COPY kelvaro_*_amd64.deb /tmp/
RUN apt-get update \
 && apt-get install -y --no-install-recommends /tmp/kelvaro_*_amd64.deb \
 && rm -rf /var/lib/apt/lists/* /tmp/kelvaro_*_amd64.deb
# No root inside: results and settings belong to an ordinary user.
RUN useradd --uid 10001 --create-home kelvaro
USER 10001:10001
WORKDIR /home/kelvaro
ENTRYPOINT ["kelvaro-cli"]
CMD ["--help"]
