#include "desktop/graphicscheck.h"

#include <QFile>

#include <rhi/qrhi.h>
#include <rhi/qshader.h>

#include <memory>

namespace {

QShader quickShader(const QString &name)
{
    QFile file(QStringLiteral(":/qt-project.org/scenegraph/shaders_ng/") + name);
    return file.open(QIODevice::ReadOnly) ? QShader::fromSerialized(file.readAll()) : QShader();
}

} // namespace

// Qt Quick draws through Direct3D 11 here, and itself falls back to
// Windows's software device (WARP) where the graphics driver gives no
// device. What it cannot survive is a device that will not build its
// pipelines, as when the system's shader compiler refuses Qt Quick's shaders
// (Wine's does): the window then stays empty. So a device is made off screen,
// as Qt Quick makes it, and one of Qt Quick's own pipelines is built on it.
QString GraphicsCheck::defaultPathFailure()
{
    QRhiD3D11InitParams params;
    std::unique_ptr<QRhi> rhi(QRhi::create(QRhi::D3D11, &params));
    if (!rhi)
        rhi.reset(QRhi::create(QRhi::D3D11, &params, QRhi::PreferSoftwareRenderer));
    if (!rhi)
        return QStringLiteral("no Direct3D 11 device");

    const QShader vertex = quickShader(QStringLiteral("flatcolor.vert.qsb"));
    const QShader fragment = quickShader(QStringLiteral("flatcolor.frag.qsb"));
    if (!vertex.isValid() || !fragment.isValid())
        return {}; // Nothing to build with: not the driver's failure.

    std::unique_ptr<QRhiTexture> texture(rhi->newTexture(QRhiTexture::RGBA8, QSize(16, 16), 1, QRhiTexture::RenderTarget));
    if (!texture->create())
        return QStringLiteral("no Direct3D 11 render target");
    std::unique_ptr<QRhiTextureRenderTarget> target(rhi->newTextureRenderTarget({QRhiColorAttachment(texture.get())}));
    std::unique_ptr<QRhiRenderPassDescriptor> pass(target->newCompatibleRenderPassDescriptor());
    target->setRenderPassDescriptor(pass.get());
    if (!target->create())
        return QStringLiteral("no Direct3D 11 render target");

    std::unique_ptr<QRhiBuffer> uniforms(rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 256));
    uniforms->create();
    std::unique_ptr<QRhiShaderResourceBindings> bindings(rhi->newShaderResourceBindings());
    bindings->setBindings({QRhiShaderResourceBinding::uniformBuffer(
        0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage, uniforms.get())});
    bindings->create();

    std::unique_ptr<QRhiGraphicsPipeline> pipeline(rhi->newGraphicsPipeline());
    pipeline->setShaderStages({{QRhiShaderStage::Vertex, vertex}, {QRhiShaderStage::Fragment, fragment}});
    QRhiVertexInputLayout layout;
    layout.setBindings({{4 * sizeof(float)}});
    layout.setAttributes({{0, 0, QRhiVertexInputAttribute::Float4, 0}});
    pipeline->setVertexInputLayout(layout);
    pipeline->setShaderResourceBindings(bindings.get());
    pipeline->setRenderPassDescriptor(pass.get());
    if (!pipeline->create())
        return QStringLiteral("Direct3D 11 would not build Qt Quick's shaders");
    return {};
}
